/*
 * Paints the undo icon on top of the shared button fill: a round stroke open near the top, with a
 * filled arrowhead at the end where the stroke starts.
 */
#include "editor/UndoButton.h"

#include "editor/IconButtonFill.h"

UndoButton::UndoButton() : juce::Button ("Undo") {}

void UndoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    fillIconButton (g, bounds, highlighted, down);

    constexpr float radius = 6.5f;
    constexpr float pi = juce::MathConstants<float>::pi;
    const auto centre = bounds.getCentre();
    g.setColour (isEnabled() ? Palette::ink : Palette::muted);

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.15f * pi, 1.75f * pi, true);
    g.strokePath (arc, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // JUCE measures arc angles clockwise from twelve o'clock, so sin gives the x and minus cos
    // gives the y of the arc's start at 0.15π.
    const juce::Point<float> tip (centre.x + radius * std::sin (0.15f * pi), centre.y - radius * std::cos (0.15f * pi));
    juce::Path head;
    head.addTriangle (tip.x - 4.0f, tip.y - 1.0f, tip.x + 1.5f, tip.y - 4.5f, tip.x + 1.5f, tip.y + 2.5f);
    g.fillPath (head);
}
