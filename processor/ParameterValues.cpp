/*
 * Looks up each parameter's atomic value once, at construction, so later reads need no lookup by
 * ID.
 */
#include "processor/ParameterValues.h"

namespace
{
std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    // Returns null for an ID the tree does not hold; the assertion reports this in debug builds,
    // while release builds keep the null pointer.
    auto* value = tree.getRawParameterValue (id);
    jassert (value != nullptr);
    return value;
}
} // namespace

// The pointers refer to values that the tree owns, so this object must not outlive the tree.
ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& tree)
    : octave (rawValue (tree, "octave")),
      velocity (rawValue (tree, "velocity")),
      channel (rawValue (tree, "channel")),
      gate (rawValue (tree, "gate")),
      swing (rawValue (tree, "swing")),
      drift (rawValue (tree, "drift")),
      driftvary (rawValue (tree, "driftvary")),
      cycle (rawValue (tree, "cycle")),
      sync (rawValue (tree, "sync")),
      tempo (rawValue (tree, "tempo")),
      evolve (rawValue (tree, "evolve")),
      drumchannel (rawValue (tree, "drumchannel")),
      groove (rawValue (tree, "groove")),
      trigger (rawValue (tree, "trigger")),
      scale (rawValue (tree, "scale")),
      root (rawValue (tree, "root")),
      snap (rawValue (tree, "snap")),
      voicing (rawValue (tree, "voicing")),
      inversion (rawValue (tree, "inversion")),
      humanise (rawValue (tree, "humanise")),
      audition (rawValue (tree, "audition")),
      tone (rawValue (tree, "tone")),
      volume (rawValue (tree, "volume")),
      bypass (rawValue (tree, "bypass"))
{
}
