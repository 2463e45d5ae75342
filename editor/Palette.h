#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface's ten fixed colours: the look-and-feel, every widget, the notation colours and
// the standalone top bar draw with these and nothing else.
namespace Palette
{
inline const juce::Colour ink{0xfff2efea};
inline const juce::Colour background{0xff0c0b10};
inline const juce::Colour panel{0xff15141b};
inline const juce::Colour violet{0xff7c6cff};
inline const juce::Colour muted{0xff7d7a88};
inline const juce::Colour line{0xff2a2933};
inline const juce::Colour alert{0xffff6b6b};
inline const juce::Colour pink{0xffff4d8d};
inline const juce::Colour amber{0xffffb000};
inline const juce::Colour field{0xff1d1c25};

// Each channel's distance to white divided by 1 + amount; alpha unchanged. JUCE's own brighter()
// uses another curve, so every widget brightens through this one.
inline juce::Colour brightened (juce::Colour colour, float amount)
{
    const auto lift = [amount] (juce::uint8 x)
    { return (juce::uint8)juce::roundToInt (255.0f - (255.0f - (float)x) / (1.0f + amount)); };
    return juce::Colour (lift (colour.getRed()), lift (colour.getGreen()), lift (colour.getBlue()), colour.getAlpha());
}

// Each channel divided by 1 + amount; alpha unchanged.
inline juce::Colour darkened (juce::Colour colour, float amount)
{
    const auto drop = [amount] (juce::uint8 x) { return (juce::uint8)juce::roundToInt ((float)x / (1.0f + amount)); };
    return juce::Colour (drop (colour.getRed()), drop (colour.getGreen()), drop (colour.getBlue()), colour.getAlpha());
}

// The alpha byte replaced by alpha x 255 rounded, 0 at or below 0 and 255 at or above 1.
inline juce::Colour atAlpha (juce::Colour colour, float alpha)
{
    return colour.withAlpha ((juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
}
} // namespace Palette
