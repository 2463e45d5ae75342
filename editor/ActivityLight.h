#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small label with a dot that lights amber on MIDI activity.
class ActivityLight : public juce::Component
{
public:
    explicit ActivityLight (const juce::String& labelText);

    const juce::String label;
    // 0 to 1, written by the editor's timer as the activity fades.
    float level = 0.0f;

    void paint (juce::Graphics&) override;
};
