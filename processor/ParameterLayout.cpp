/*
 * Builds the parameter layout the host sees, adding each parameter through small helpers that fix
 * the ID form and choose the parameter class for each kind. Some choice lists are fixed tables and
 * others come from the caller's lists, so the groove, scale, voicing and tone ranges depend on
 * what the caller passes. Hosts see the parameters in the order they are added here.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterChoices.h"
#include "processor/ValueTexts.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// All IDs share version hint 1, and a parameter added later would need a higher hint.
juce::ParameterID idOf (const char* id)
{
    return { id, 1 };
}

// The framework's integer parameter tells hosts it is continuous, so they would show and
// automate fractions of a whole number; as steps they keep to whole numbers.
class SteppedInt : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }
};

void addInt (Layout& layout, const char* id, const char* name, int low, int high, int initial)
{
    layout.add (std::make_unique<SteppedInt> (idOf (id), name, low, high, initial));
}

void addChoice (Layout& layout, const char* id, const char* name, const juce::StringArray& choices, int initial)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, initial));
}

void addBool (Layout& layout, const char* id, const char* name)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (idOf (id), name, false));
}

// text turns a plain value into the host's display string; its int argument is the longest string
// the host allows.
void addFloat (Layout& layout,
               const char* id,
               const char* name,
               juce::NormalisableRange<float> range,
               float initial,
               juce::String (*text) (float, int))
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        idOf (id), name, range, initial, juce::AudioParameterFloatAttributes().withStringFromValueFunction (text)));
}

// "Swing" is the default groove unless it is missing or already first.
int defaultGroove (const juce::StringArray& grooves)
{
    // indexOf gives -1 when the name is missing, and jmax turns that into the first entry; for
    // example {"Straight", "Swing"} gives 1.
    return juce::jmax (0, grooves.indexOf ("Swing"));
}
} // namespace

Layout makeParameterLayout (const ParameterNameLists& lists)
{
    // A shared 0 to 1 range with no step, used by the percentage-style floats.
    const juce::NormalisableRange<float> unit (0.0f, 1.0f);

    Layout layout;
    addInt (layout, "octave", "Octave", 0, 8, 3);
    addInt (layout, "velocity", "Velocity", 1, 127, 100);
    addInt (layout, "channel", "Channel", 1, 16, 1);
    addInt (layout, "drumchannel", "Drum channel", 1, 16, 10);
    addChoice (layout, "groove", "Groove", lists.grooves, defaultGroove (lists.grooves));
    // The range starts at 0.05, so the gate can never reach zero.
    addFloat (layout, "gate", "Gate", { 0.05f, 1.0f }, 0.5f, percentText);
    addFloat (layout, "swing", "Swing", unit, 0.0f, percentText);
    addFloat (layout, "drift", "Drift", unit, 0.0f, percentText);
    addBool (layout, "driftvary", "Drift Vary");
    // Index 2 is "1 bar" in cycleChoices.
    addChoice (layout, "cycle", "Cycle", cycleChoices, 2);
    addChoice (layout, "sync", "Tempo Source", tempoSourceChoices, 0);
    addChoice (layout, "evolve", "Evolve", evolveChoices, 0);
    addChoice (layout, "trigger", "Trigger", triggerChoices, 0);
    addChoice (layout, "scale", "Scale", lists.scales, 0);
    addChoice (layout, "root", "Root", rootChoices, 0);
    addChoice (layout, "snap", "Snap", snapChoices(), 0);
    addChoice (layout, "voicing", "Voicing", lists.voicings, 0);
    addInt (layout, "inversion", "Inversion", -3, 3, 0);
    addFloat (layout, "humanise", "Humanise", unit, 0.0f, percentText);
    addBool (layout, "audition", "Audition");
    addChoice (layout, "tone", "Tone", lists.tones, 0);
    // With an interval of 0.1 counted from -60, legal values are tenths; for example -6.04 snaps
    // to -6.0.
    addFloat (layout, "volume", "Volume", { -60.0f, 0.0f, 0.1f }, -6.0f, volumeText);
    addBool (layout, "bypass", "Bypass");
    addFloat (layout, "tempo", "Tempo", { 40.0f, 240.0f, 0.1f }, 120.0f, tempoText);
    return layout;
}
