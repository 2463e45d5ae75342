/*
 * Paints the Mutate button and splits its presses. A right-click, or a press in the rightmost
 * menuZoneWidth pixels, calls onMenu and swallows the matching release. Any other press goes to
 * juce::Button and clicks as usual. paintButton draws the shared fill, an amber outline whose
 * opacity follows flash, the icon, the text and the menu arrow.
 */
#include "editor/MutateButton.h"

#include "editor/IconButtonFill.h"

namespace
{
// The icon is drawn in a 52-unit design square shown 17 px tall.
constexpr float iconScale = 17.0f / 52.0f;

void paintIcon (juce::Graphics& g, float height)
{
    // Maps design units to pixels: design point (16, 10) lands at x 12 and 8.5 px above the
    // vertical centre, so the design's 52-unit height spans 17 px around the middle.
    const auto at = [height] (float x, float y)
    { return juce::Point<float> (12.0f + (x - 16.0f) * iconScale, height / 2.0f - 8.5f + (y - 10.0f) * iconScale); };
    const float dotRadius = 5.5f * iconScale;
    for (const float y : {29.0f, 43.0f})
        g.fillEllipse (juce::Rectangle<float> (dotRadius * 2.0f, dotRadius * 2.0f).withCentre (at (21.0f, y)));
    g.drawLine ({at (37.0f, 10.0f), at (37.0f, 62.0f)}, 5.0f * iconScale);
    g.drawLine ({at (52.0f, 10.0f), at (52.0f, 62.0f)}, 9.0f * iconScale);
}
} // namespace

MutateButton::MutateButton() : juce::Button ("Mutate") {}

void MutateButton::mouseDown (const juce::MouseEvent& e)
{
    // A press that opens the menu never reaches juce::Button, so the button neither shows as down
    // nor clicks.
    if (e.mods.isRightButtonDown() || e.position.x > (float)(getWidth() - menuZoneWidth))
    {
        menuPressed = true;
        if (onMenu)
            onMenu();
        return;
    }
    menuPressed = false;
    juce::Button::mouseDown (e);
}

void MutateButton::mouseUp (const juce::MouseEvent& e)
{
    // menuPressed pairs each release with its press, so the release of a menu press is not passed
    // on either.
    if (menuPressed)
    {
        menuPressed = false;
        return;
    }
    juce::Button::mouseUp (e);
}

void MutateButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const float w = bounds.getWidth(), h = bounds.getHeight();
    fillIconButton (g, bounds, highlighted, down);

    // Below 0.001 the outline is skipped; at a flash of 1 it is drawn at 0.7 opacity.
    if (flash > 0.001f)
    {
        g.setColour (Palette::atAlpha (Palette::amber, 0.7f * flash));
        g.drawRoundedRectangle (bounds.reduced (0.75f), 8.0f, 1.5f);
    }

    g.setColour (highlighted ? Palette::ink : Palette::ink.withAlpha ((juce::uint8)217));
    paintIcon (g, h);

    g.setColour (Palette::ink);
    g.setFont (juce::Font (15.0f));
    // The text starts at 38 px, past the icon, and stops 24 px short of the right edge, clear of
    // the arrow.
    g.drawText (getButtonText(),
                juce::Rectangle<float> (38.0f, 0.0f, juce::jmax (0.0f, juce::jmax (0.0f, w - 38.0f) - 24.0f), h),
                juce::Justification::centredLeft, true);

    juce::Path arrow;
    arrow.addTriangle (w - 16.5f, h / 2.0f - 2.0f, w - 9.5f, h / 2.0f - 2.0f, w - 13.0f, h / 2.0f + 2.5f);
    g.setColour (Palette::muted);
    g.fillPath (arrow);
}
