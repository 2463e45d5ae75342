#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Content;

// Lets the editor's own size limits decide the window's size: the frame, the content border and
// the top bar are taken off before the editor's constrainer looks, and put back after.
class Constrainer : public juce::ComponentBoundsConstrainer
{
public:
    juce::ComponentBoundsConstrainer* getWrappedConstrainer() const;
    juce::BorderSize<int> getAdditionalBorder() const;

    // The window system reads this constrainer's own limits as the window's size hints: they are
    // kept at the editor's limits with the border around them.
    void updateLimits();

    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop,
                      bool isStretchingLeft,
                      bool isStretchingBottom,
                      bool isStretchingRight) override;

    Content* content = nullptr;
    juce::ResizableWindow* window = nullptr;
};
