#pragma once

#include <juce_graphics/juce_graphics.h>

// The cell of a row of count equal cells across size under position; -1 outside the row or
// when there are no cells.
inline int cellUnderMouse (juce::Point<float> position, juce::Rectangle<int> size, int count)
{
    const auto w = (float)size.getWidth(), h = (float)size.getHeight();
    if (count <= 0 || position.x < 0.0f || position.x >= w || position.y < 0.0f || position.y >= h)
        return -1;
    return juce::jlimit (0, count - 1, (int)(position.x / (w / (float)count)));
}
