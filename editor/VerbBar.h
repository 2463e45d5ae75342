#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One cell per function word: a click wraps the pattern in the word, hovering previews it.
class VerbBar : public juce::Component, public juce::SettableTooltipClient
{
public:
    VerbBar();

    std::function<void (const juce::String&)> onApply;
    // The hovered word, or the empty string when no word is hovered.
    std::function<void (const juce::String&)> onHover;
    juce::StringArray verbs;
    int hover = -1;

    int cellAt (juce::Point<float> position) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
};
