#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical bar of the audition synthesiser's output level over 60 dB, with a clip mark.
class LevelMeter : public juce::Component
{
public:
    // Linear amplitude, written by the editor's timer.
    float level = 0.0f;

    // Sets the level and repaints when the bar would look different: every level at or below
    // -60 dB shows an empty bar.
    void setLevel (float newLevel);

    void paint (juce::Graphics&) override;
};
