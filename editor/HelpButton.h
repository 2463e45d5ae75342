#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A "?" toggle that shows and hides the notation panel.
class HelpButton : public juce::Button
{
public:
    HelpButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
