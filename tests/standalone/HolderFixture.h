#pragma once

#include "standalone/StandaloneHolder.h"

#include <gtest/gtest.h>

namespace ostinel::test
{
// The framework's standalone holder with its processor, without settings and without a window.
class HolderFixture : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StandalonePluginHolder holder { nullptr, false, {}, nullptr, {}, false };
};

// The colour at a point of a component drawn on its own.
inline juce::Colour colourAt (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace ostinel::test
