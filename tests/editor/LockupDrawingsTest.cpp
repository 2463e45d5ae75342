#include "BinaryData.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

struct Lockup
{
    const char* name;
    const char* data;
    int size;
    float viewWidth;
};

const Lockup lockups[] = {
    {"lockup-dark", BinaryData::lockupdark_svg, BinaryData::lockupdark_svgSize, 377.3f},
    {"ostinel-lockup-dark", BinaryData::ostinellockupdark_svg, BinaryData::ostinellockupdark_svgSize, 203.1f},
};

TEST (LockupDrawingsTest, BothParseAndDrawTheirMarkAndWordsToTheirViewBox)
{
    for (const auto& lockup : lockups)
    {
        const auto drawable = juce::Drawable::createFromImageData (lockup.data, (size_t)lockup.size);
        ASSERT_NE (drawable, nullptr) << lockup.name;
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_GT (bounds.getWidth(), lockup.viewWidth * 0.95f) << lockup.name;
        EXPECT_LE (bounds.getRight(), lockup.viewWidth + 0.5f) << lockup.name;
        EXPECT_LE (bounds.getBottom(), 72.5f) << lockup.name;

        // Drawn at twice the size as the header would, fitted into the view box's proportions.
        const int width = juce::roundToInt (lockup.viewWidth * 2.0f);
        juce::Image image (juce::Image::ARGB, width, 144, true);
        {
            juce::Graphics g (image);
            g.fillAll (Palette::background);
            drawable->drawWithin (g, {0.0f, 0.0f, (float)width, 144.0f},
                                  juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);
        }
        saveSnapshot (image, lockup.name);

        // The mark's gradient runs from amber on its left to violet on its right.
        EXPECT_GT (image.getPixelAt (16, 72).getRed(), 200) << lockup.name;
        EXPECT_GT (image.getPixelAt (104, 72).getBlue(), 200) << lockup.name;
        // The words fill the rest of the width in the interface's light colours.
        const auto words = inkColumns (image, {130, 30, width - 130, 84}, Palette::background);
        EXPECT_GT (words.getLength(), (width - 140) * 9 / 10) << lockup.name;
    }
}
} // namespace
