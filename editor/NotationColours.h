#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The colour of each notation token type, indexed by the type the tokeniser returns.
namespace NotationColours
{
struct Row
{
    const char* name;
    juce::Colour colour;
};

// Function-word calls: a fixed colour outside the palette, shared with every place that shows a verb.
inline const juce::Colour verb{0xff7fd4c1};

const std::vector<Row>& table();
} // namespace NotationColours
