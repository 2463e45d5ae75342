#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The Mutate command; its rightmost 26 px (or any right-click) opens the kind menu instead,
// and an outline fades with flash after a mutation.
class MutateButton : public juce::Button
{
public:
    static constexpr int menuZoneWidth = 26;

    MutateButton();

    std::function<void()> onMenu;
    float flash = 0.0f;
    bool menuPressed = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
