#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A circular-arrow icon button for the Undo command.
class UndoButton : public juce::Button
{
public:
    UndoButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
