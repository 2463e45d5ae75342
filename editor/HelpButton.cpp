/*
 * Draws the help toggle. When on, it is a filled amber rounded rectangle with a
 * background-coloured question mark. When off, it uses the shared icon-button fill with an ink
 * question mark.
 */
#include "editor/HelpButton.h"

#include "editor/IconButtonFill.h"

HelpButton::HelpButton() : juce::Button ("Help")
{
    // Each click flips the toggle state, and paintButton reads that state to pick the look.
    setClickingTogglesState (true);
}

void HelpButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    if (on)
    {
        g.setColour (Palette::amber);
        g.fillRoundedRectangle (bounds, 8.0f);
    }
    else
        fillIconButton (g, bounds, highlighted, down);

    g.setColour (on ? Palette::background : Palette::ink);
    g.setFont (juce::Font (15.0f));
    g.drawText ("?", bounds, juce::Justification::centred, false);
}
