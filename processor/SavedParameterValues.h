#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

// An on/off parameter keeps the exact value a host set (0.37 reads as off) and gives the host
// that value back. The saved state holds it in the parameter's "value" (still on above 0.5), so
// that a restore gives the host back exactly what it saved.
void keepExactOnOffValues (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& savedCopy);

// The normalised value a saved state gives each parameter: its "PARAM" child's value (of several
// with its ID, the last, as the framework's own restore takes it), or its default when it has
// none. Values are read from the saved tree as that tree reads its text.
std::vector<std::pair<juce::RangedAudioParameter*, float>> savedParameterValues (
    const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& saved);

// A copy of the saved tree whose "PARAM" children hold every parameter's value as it is now, one
// child for each parameter: the framework, connecting its parameters to it, changes none of them
// and so tells the host nothing.
juce::ValueTree withCurrentParameterValues (const juce::AudioProcessorValueTreeState& parameters,
                                            const juce::ValueTree& saved);
