#pragma once

#include "editor/PatternEditor.h"

#include <gtest/gtest.h>

namespace ostinel::test
{
// A pattern editor laid out at a fixed size, with helpers to read its pictures.
class PatternEditorFixture : public ::testing::Test
{
public:
    PatternEditorFixture() { patternEditor.setBounds (0, 0, 640, 220); }

    // Lets the code editor rebuild its line colours, which it does asynchronously.
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    juce::Rectangle<int> characterBounds (int index) const
    {
        return patternEditor.editor->getCharacterBounds ({patternEditor.document, index});
    }

    static bool isNear (juce::Colour a, juce::Colour b, int tolerance = 24)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
               std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    // Pixels of the image inside area whose opaque colour is near colour.
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (pixel.getAlpha() > 200 && isNear (pixel, colour))
                    ++count;
            }
        return count;
    }

    // The horizontal extent of the pixels near colour, or an empty range.
    static juce::Range<int> columnsNear (const juce::Image& image, juce::Colour colour)
    {
        int first = image.getWidth(), last = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (pixel.getAlpha() > 100 && isNear (pixel, colour, 40))
                {
                    first = std::min (first, x);
                    last = std::max (last, x);
                }
            }
        return last < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    static void save (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File (OSTINEL_SCREENSHOT_DIR);
        folder.createDirectory();
        juce::FileOutputStream stream (folder.getChildFile (name + ".png"));
        stream.setPosition (0);
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PatternEditor patternEditor;
};
} // namespace ostinel::test
