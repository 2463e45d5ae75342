#pragma once

#include "WidgetTesting.h"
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

    // Pixels of the image inside area, drawn with more than faint coverage, whose colour is near colour.
    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isNear (image.getPixelAt (x, y), colour, 24))
                    ++count;
        return count;
    }

    // The horizontal extent of the pixels in a transparent image that are near colour.
    static juce::Range<int> columnsNear (const juce::Image& image, juce::Colour colour)
    {
        int first = image.getWidth(), last = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isNear (image.getPixelAt (x, y), colour, 40))
                {
                    first = std::min (first, x);
                    last = std::max (last, x);
                }
        return last < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }

    PatternEditor patternEditor;

private:
    static bool isNear (juce::Colour pixel, juce::Colour colour, int tolerance)
    {
        return pixel.getAlpha() > 100 && coloursNear (pixel.withAlpha (1.0f), colour.withAlpha (1.0f), tolerance);
    }
};
} // namespace ostinel::test
