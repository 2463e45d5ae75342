#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// Eight cells for the pattern slots: the current one lit, filled ones lifted; a click switches.
class SlotStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int numSlots = 8;

    std::function<void (int)> onSlotClicked;
    std::function<int()> currentSlot;
    std::function<bool (int)> isFilled;
    std::function<juce::String (int)> slotName;
    int hover = -1;

    int cellAt (juce::Point<float> position) const;
    // Repaints the cells that became or stopped being current, filled or emptied since the last call.
    void refresh();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::Rectangle<float> cellArea (int slot) const;

    // Each cell as last refreshed: -1 not yet, 0 empty, 1 filled, 2 current.
    std::array<int, numSlots> shownStates{-1, -1, -1, -1, -1, -1, -1, -1};
};
