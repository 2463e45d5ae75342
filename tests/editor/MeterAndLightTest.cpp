/*
 * Renders a LevelMeter and an ActivityLight into images at set levels and checks their pixels. The
 * meter's bar must start at the row its level maps to on a 60 dB scale and show a clip mark from
 * 1.0 up. The light's dot must blend amber over its unlit colour by the level.
 */
#include "editor/ActivityLight.h"
#include "editor/LevelMeter.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

TEST (LevelMeterTest, TheBarRisesOverSixtyDecibelsAndMarksClipping)
{
    LevelMeter meter;
    meter.setSize (8, 120);
    struct Case
    {
        float level;
        int filledFrom; // first filled row, checked one row either way
        bool clipMark;
    };
    // Across 120 rows for 60 dB, each decibel is 2 rows. 0.0316 is -30 dB, so the bar starts at
    // row 60, and 0.89 is about -1 dB, which is row 2. -60 dB and below fill nothing.
    const Case cases[] = {
        {0.0f, 120, false},      {0.001f, 120, false}, // -60 dB
        {0.0316228f, 60, false},                       // -30 dB
        {0.89f, 2, false},       {1.0f, 0, true},      {4.0f, 0, true},
    };
    for (const auto& c : cases)
    {
        meter.level = c.level;
        const auto image = render (meter, Palette::background);
        saveSnapshot (image, "level-meter-" + juce::String (c.level));
        // Only a first row well inside the bar is probed two rows either side. An empty bar is
        // probed low down instead.
        if (c.filledFrom > 4 && c.filledFrom < 116)
        {
            EXPECT_TRUE (coloursNear (image.getPixelAt (4, c.filledFrom - 2), Palette::field)) << c.level;
            EXPECT_FALSE (coloursNear (image.getPixelAt (4, c.filledFrom + 2), Palette::field, 10)) << c.level;
        }
        if (c.filledFrom >= 120)
        {
            EXPECT_TRUE (coloursNear (image.getPixelAt (4, 100), Palette::field)) << c.level;
        }
        EXPECT_EQ (coloursNear (image.getPixelAt (4, 1), Palette::alert), c.clipMark) << c.level;
    }
    meter.level = 1.0f;
    const auto full = render (meter, Palette::background);
    // The full bar's gradient runs from violet at its foot to amber at its top.
    EXPECT_TRUE (coloursNear (full.getPixelAt (4, 117), Palette::violet, 8));
    EXPECT_TRUE (coloursNear (full.getPixelAt (4, 5), Palette::amber, 20));
}

TEST (ActivityLightTest, TheDotLightsAmberWithTheLevel)
{
    QuillmereLookAndFeel look;
    ActivityLight light ("in");
    light.setSize (40, 16);
    const auto unlit = Palette::brightened (Palette::line, 0.2f);
    const struct
    {
        float level;
        juce::Colour dot;
    } cases[] = {{0.0f, unlit}, {1.0f, Palette::amber}, {0.5f, over (Palette::atAlpha (Palette::amber, 0.5f), unlit)}};
    for (const auto& c : cases)
    {
        light.level = c.level;
        const auto image = render (light, Palette::background);
        saveSnapshot (image, "activity-light-" + juce::String (c.level));
        EXPECT_TRUE (coloursNear (image.getPixelAt (4, 8), c.dot)) << c.level;
        EXPECT_TRUE (coloursNear (image.getPixelAt (10, 8), Palette::background)) << "gap before the label";
    }
}
} // namespace
