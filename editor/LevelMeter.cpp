/*
 * Keeps the last linear level and paints it as a bar over a 60 dB range, filled upward with a
 * violet-to-amber gradient, with a red strip at the top near full scale. setLevel skips a repaint
 * only while the level stays at or below -60 dB.
 */
#include "editor/LevelMeter.h"

#include "editor/Palette.h"

namespace
{
constexpr float silent = 0.001f; // -60 dB

float shownLevel (float level)
{
    return level > silent ? level : 0.0f;
}
} // namespace

void LevelMeter::setLevel (float newLevel)
{
    const bool looksDifferent = shownLevel (newLevel) != shownLevel (level);
    level = newLevel;
    if (looksDifferent)
        repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour (Palette::field);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    // dB maps linearly onto the height: level 0.1 is -20 dB and fills two thirds, and level 1.0
    // fills the whole bar.
    const float dB = level > 0.0f ? juce::jmax (-60.0f, 20.0f * std::log10 (level)) : -60.0f;
    const float filled = juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
    const float top = (1.0f - filled) * h;
    g.setGradientFill (juce::ColourGradient (Palette::violet, 0.0f, h, Palette::amber, 0.0f, 0.0f, false));
    g.fillRoundedRectangle (0.0f, top, w, juce::jmax (0.0f, h - top), 3.0f);

    // A level above about 0.89, which is -1 dB, lights the clip strip.
    if (dB > -1.0f)
    {
        g.setColour (Palette::alert);
        g.fillRoundedRectangle (0.0f, 0.0f, w, 3.0f, 1.5f);
    }
}
