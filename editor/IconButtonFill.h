#pragma once

#include "editor/Palette.h"

// The rounded background the editor's icon buttons share: line when pressed, a lifted field
// under the mouse, field otherwise.
inline void fillIconButton (juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down)
{
    g.setColour (down ? Palette::line : highlighted ? Palette::brightened (Palette::field, 0.08f) : Palette::field);
    g.fillRoundedRectangle (bounds, 8.0f);
}
