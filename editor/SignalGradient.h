#pragma once

#include "editor/Palette.h"

// The amber-pink-violet gradient of signal-carrying drawings, left to right across r.
inline juce::ColourGradient signalGradient (juce::Rectangle<float> r)
{
    juce::ColourGradient gradient (Palette::amber, r.getX(), r.getCentreY(), Palette::violet, r.getRight(),
                                   r.getCentreY(), false);
    gradient.addColour (0.5, Palette::pink);
    return gradient;
}
