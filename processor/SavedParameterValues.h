#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// An on/off parameter keeps the exact value a host set (0.37 reads as off) and gives the host
// that value back. The saved state holds it in the parameter's "value" (still on above 0.5), so
// that a restore gives the host back exactly what it saved.
void keepExactOnOffValues (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& savedCopy);

// Puts every parameter with a "PARAM" child in the saved state back to that child's value, also
// where the framework's own restore finds the same plain value and leaves the parameter as it was
// (it also writes plain values over the exact ones in its tree, so they are read from `saved`, a
// copy of the tree it was given, which reads the saved text as that tree does).
void restoreSavedParameterValues (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& saved);
