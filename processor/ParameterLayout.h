#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The choice lists that come from the dictionary and the audition synthesiser.
struct ParameterNameLists
{
    juce::StringArray grooves;
    juce::StringArray scales;
    juce::StringArray voicings;
    juce::StringArray tones;
};

// The 24 host parameters in the order the host lists them.
juce::AudioProcessorValueTreeState::ParameterLayout makeParameterLayout (const ParameterNameLists& lists);
