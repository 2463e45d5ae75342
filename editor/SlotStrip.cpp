/*
 * Draws the eight slot cells and routes hover and clicks to them, asking the owner through its
 * callbacks which slot is current, which are filled and what each is named. refresh compares each
 * cell's state with the one last shown and repaints only the cells that changed, while paint reads
 * the callbacks afresh on every call.
 */
#include "editor/SlotStrip.h"

#include "editor/CellUnderMouse.h"
#include "editor/Palette.h"

int SlotStrip::cellAt (juce::Point<float> position) const
{
    return cellUnderMouse (position, getLocalBounds(), numSlots);
}

juce::Rectangle<float> SlotStrip::cellArea (int slot) const
{
    // Each cell is an eighth of the width, inset 1.5 px on each side: at 400 px wide, slot 2 spans
    // x 101.5 to 148.5.
    const float cellW = (float)getWidth() * 0.125f;
    return {(float)slot * cellW + 1.5f, 0.0f, juce::jmax (0.0f, cellW - 3.0f), juce::jmax (0.0f, (float)getHeight())};
}

void SlotStrip::refresh()
{
    // With no currentSlot callback, slot 0 counts as current, the same fallback paint uses.
    const int current = currentSlot ? currentSlot() : 0;
    for (int i = 0; i < numSlots; ++i)
    {
        const int state = i == current ? 2 : isFilled && isFilled (i) ? 1 : 0;
        if (state == shownStates[(size_t)i])
            continue;
        shownStates[(size_t)i] = state;
        // Grown by a pixel and rounded outward, so the cell's fractional edges are repainted too.
        repaint (cellArea (i).expanded (1.0f).getSmallestIntegerContainer());
    }
}

void SlotStrip::mouseMove (const juce::MouseEvent& e)
{
    const int cell = cellAt (e.position);
    if (cell == hover)
        return;
    hover = cell;
    // Where no cell is under the mouse, the last tooltip text stays.
    if (cell >= 0 && slotName)
        setTooltip (slotName (cell));
    repaint();
}

void SlotStrip::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    repaint();
}

void SlotStrip::mouseDown (const juce::MouseEvent& e)
{
    const int cell = cellAt (e.position);
    if (cell >= 0 && onSlotClicked)
        onSlotClicked (cell);
}

void SlotStrip::paint (juce::Graphics& g)
{
    const int current = currentSlot ? currentSlot() : 0;
    g.setFont (juce::Font (11.0f));
    for (int i = 0; i < numSlots; ++i)
    {
        const bool filled = isFilled && isFilled (i);
        const auto cell = cellArea (i);
        const bool isCurrent = i == current;

        g.setColour (isCurrent ? Palette::amber.withAlpha ((juce::uint8)217)
                     : filled  ? Palette::brightened (Palette::field, 0.1f)
                               : Palette::field);
        g.fillRoundedRectangle (cell, 4.0f);
        if (i == hover && ! isCurrent)
        {
            g.setColour (Palette::ink.withAlpha ((juce::uint8)31));
            g.fillRoundedRectangle (cell, 4.0f);
        }

        g.setColour (isCurrent ? Palette::background
                     : filled  ? Palette::ink.withAlpha ((juce::uint8)217)
                               : Palette::muted.withAlpha ((juce::uint8)178));
        g.drawText (juce::String (i + 1), cell, juce::Justification::centred, false);
    }
}
