#pragma once

#include <juce_core/juce_core.h>

// Fixed choice lists shared by the parameter layout and the editor's boxes.
extern const juce::StringArray cycleChoices;
extern const juce::StringArray tempoSourceChoices;
extern const juce::StringArray evolveChoices;
extern const juce::StringArray triggerChoices;
extern const juce::StringArray rootChoices;

juce::StringArray snapChoices();
