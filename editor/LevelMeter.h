#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical bar of the audition synthesiser's output level over 60 dB, with a clip mark.
class LevelMeter : public juce::Component
{
public:
    // Linear amplitude, written by the editor's timer.
    float level = 0.0f;

    void paint (juce::Graphics&) override;
};
