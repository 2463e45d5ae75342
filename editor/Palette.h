#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface's ten fixed colours: the look-and-feel, every widget, the notation colours and
// the standalone top bar draw with these and nothing else.
namespace Palette
{
inline const juce::Colour ink { 0xfff2efea };
inline const juce::Colour background { 0xff0c0b10 };
inline const juce::Colour panel { 0xff15141b };
inline const juce::Colour violet { 0xff7c6cff };
inline const juce::Colour muted { 0xff7d7a88 };
inline const juce::Colour line { 0xff2a2933 };
inline const juce::Colour alert { 0xffff6b6b };
inline const juce::Colour pink { 0xffff4d8d };
inline const juce::Colour amber { 0xffffb000 };
inline const juce::Colour field { 0xff1d1c25 };
} // namespace Palette
