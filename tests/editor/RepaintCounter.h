#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ostinel::test
{
// Counts the repaints a component asks for, without a window. The component owns it.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter (juce::Component& component) : owner (component) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++count;
        areas.add (area.getIntersection (owner.getLocalBounds()));
        return false;
    }
    void releaseResources() override {}

    int count = 0;
    // What was asked to be repainted, in the component's coordinates, as a window collects it.
    juce::RectangleList<int> areas;

private:
    juce::Component& owner;
};

// Makes the component visible and counts its repaints from now on.
inline RepaintCounter& countRepaints (juce::Component& component)
{
    component.setVisible (true);
    auto* counter = new RepaintCounter (component);
    component.setCachedComponentImage (counter);
    counter->count = 0;
    return *counter;
}
} // namespace ostinel::test
