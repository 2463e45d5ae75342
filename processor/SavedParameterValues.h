#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

// Writes into a copy of the state tree each parameter's value as the parameter itself holds it
// now, which a load sets before the framework hears of it. An on/off parameter keeps the exact
// value a host set (0.37 reads as off) and gives the host that value back: the saved state holds
// it in the parameter's "value" (still on above 0.5), so that a restore gives the host back
// exactly what it saved.
void writeOwnParameterValues (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& savedCopy);

// The normalised value a saved state gives each parameter: its "PARAM" child's value (of several
// with its ID, the last, as the framework's own restore takes it), or its default when it has
// none. Values are read from the saved tree as that tree reads its text.
std::vector<std::pair<juce::RangedAudioParameter*, float>> savedParameterValues (
    const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& saved);
