#pragma once

#include <juce_graphics/juce_graphics.h>

// The face of the pattern text. The code editor lays characters on a fixed grid, so a
// proportional face would draw them over each other.
juce::Font monospacedFont (float height);
