#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// One line of the notation reference: a piece of syntax, what it does, and a pattern to try.
struct NotationRow
{
    juce::String syntax;
    juce::String meaning;
    juce::String example;
};

// The in-window reference card of the notation: two columns of rows; hovering shows a row's
// example, clicking a row hands the example back, a click elsewhere closes the card.
class NotationPanel : public juce::Component
{
public:
    NotationPanel();

    void addRow (const juce::String& syntax, const juce::String& meaning, const juce::String& example);

    // The row under a point, -1 when none; only the shown part of a row counts.
    int rowAt (juce::Point<float> point) const;
    juce::Rectangle<float> rowBounds (int index) const;
    juce::Rectangle<float> closeBounds() const;
    // Where the rows are shown: below the header, above the example line.
    juce::Rectangle<float> rowArea() const;
    // The syntax column: as wide as its longest entry in its font at the rows' height.
    juce::Font syntaxFont() const;
    float syntaxWidth() const;
    // How far the rows are scrolled, and how far they can be: rows shrink to fit down to a
    // legible height, and scroll beyond that.
    float scrollOffset() const { return scroll; }
    float maximumScroll() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (const juce::String&)> onUseExample;
    std::function<void()> onClose;

    std::vector<NotationRow> rows;
    int hoveredRow = -1;
    bool closeHovered = false;

private:
    float rowHeight() const;
    void hoverAt (juce::Point<float> point);

    float scroll = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotationPanel)
};
