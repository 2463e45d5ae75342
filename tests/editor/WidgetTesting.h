#pragma once

#include "RepaintCounter.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace ostinel::test
{
// Colours compared per channel with a small tolerance: anti-aliasing and blending round.
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    const auto far = [tolerance] (int a, int b) { return std::abs (a - b) > tolerance; };
    if (far (actual.getRed(), expected.getRed()) || far (actual.getGreen(), expected.getGreen()) ||
        far (actual.getBlue(), expected.getBlue()) || far (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionFailure()
               << "colour " << actual.toDisplayString (true) << " is not near " << expected.toDisplayString (true);
    return ::testing::AssertionSuccess();
}

// What an opaque colour looks like drawn over another.
inline juce::Colour over (juce::Colour top, juce::Colour below)
{
    return below.interpolatedWith (top.withAlpha (1.0f), top.getFloatAlpha());
}

// The component drawn into an image over a solid backdrop, at scale 1.
inline juce::Image render (juce::Component& component, juce::Colour backdrop = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (backdrop);
    component.paintEntireComponent (g, false);
    return image;
}

// snapshots/<name>.png beside the test executable, where pictures are left for people to look at;
// the folder exists and the file does not.
inline juce::File snapshotFile (const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("snapshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    return file;
}

// Writes the image to its snapshot file.
inline void saveSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto file = snapshotFile (name);
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Columns from the first to the last that hold a pixel differing from the backdrop.
inline juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area, juce::Colour backdrop)
{
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (! coloursNear (image.getPixelAt (x, y), backdrop, 40))
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

// A synthetic mouse event at a position in the component.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = {}, juce::Point<float> downPosition = {-1.0f, -1.0f})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, modifiers, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                             0.0f, &component, &component, now, down, now, 1, false);
}

// A press and release of the left button at a point of the window, as the window system sends it.
inline void clickInWindow (juce::ComponentPeer& peer, juce::Point<int> inWindow)
{
    const auto at = inWindow.toFloat();
    const auto now = juce::Time::currentTimeMillis();
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           now + 1);
}
} // namespace ostinel::test
