/*
 * Each list's order sets the index that a choice parameter stores, so reordering a list changes
 * what saved indices mean.
 */
#include "processor/ParameterChoices.h"

const juce::StringArray cycleChoices { "1 beat", "2 beats", "1 bar", "2 bars", "4 bars" };
const juce::StringArray tempoSourceChoices { "Host", "Manual" };
const juce::StringArray evolveChoices { "Off", "Every cycle", "Every 2", "Every 4", "Every 8", "Every 16" };
const juce::StringArray triggerChoices { "Free", "Restart on note", "Play the key" };
const juce::StringArray rootChoices { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Built anew on every call instead of being kept as a global.
juce::StringArray snapChoices()
{
    return { "Off", "Nearest", "Up", "Down" };
}
