/*
 * Shows one equal-width cell per function word and reports hovers and clicks through onHover and
 * onApply. The mouse handlers map a position to a cell with cellAt, keep the hovered index in
 * hover (-1 for none) and repaint, so paint can brighten that cell. The tooltip changes from the
 * general hint to the hovered word's description.
 */
#include "editor/VerbBar.h"

#include "editor/CellUnderMouse.h"
#include "editor/Palette.h"
#include "language/FunctionWords.h"

namespace
{
// The words' own colours, kept apart from the palette so they read as notation.
const juce::Colour wordColour{0xff7fd4c1};
const juce::Colour hoveredWordColour{0xff9fe4d3};
} // namespace

VerbBar::VerbBar()
{
    for (const auto& word : quillmere::functionWords())
        verbs.add (juce::String::fromUTF8 (word.c_str()));
    setTooltip ("Words that change a pattern. Click one to wrap what you have written in it");
}

int VerbBar::cellAt (juce::Point<float> position) const
{
    return cellUnderMouse (position, getLocalBounds(), verbs.size());
}

void VerbBar::mouseMove (const juce::MouseEvent& e)
{
    const int cell = cellAt (e.position);
    // Moves inside the same cell return here, so the tooltip, onHover and repaint run only when
    // the hovered cell changes.
    if (cell == hover)
        return;
    hover = cell;
    if (cell >= 0)
    {
        const auto& word = verbs[cell];
        setTooltip (word + ": " + juce::String::fromUTF8 (quillmere::describeFunctionWord (word.toStdString())));
        if (onHover)
            onHover (word);
    }
    else if (onHover)
        onHover ({});
    repaint();
}

void VerbBar::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    if (onHover)
        onHover ({});
    repaint();
}

void VerbBar::mouseDown (const juce::MouseEvent& e)
{
    const int cell = cellAt (e.position);
    if (cell >= 0 && onApply)
        onApply (verbs[cell]);
}

void VerbBar::paint (juce::Graphics& g)
{
    if (verbs.isEmpty())
        return;
    // With 5 words across 300 pixels each cell is 60 wide, drawn as a 56-wide box inset 2 pixels
    // per side; the empty check above keeps this from dividing by zero.
    const float cellW = (float)getWidth() / (float)verbs.size();
    g.setFont (juce::Font (12.0f));
    for (int i = 0; i < verbs.size(); ++i)
    {
        const juce::Rectangle<float> cell ((float)i * cellW + 2.0f, 1.0f, juce::jmax (0.0f, cellW - 4.0f),
                                           juce::jmax (0.0f, (float)getHeight() - 2.0f));
        const bool hovered = i == hover;
        g.setColour (hovered ? Palette::brightened (Palette::field, 0.16f) : Palette::field);
        g.fillRoundedRectangle (cell, 5.0f);
        g.setColour (hovered ? hoveredWordColour : wordColour);
        g.drawText (verbs[i], cell, juce::Justification::centred, true);
    }
}
