/*
 * Drives a MidiClipHandle with synthetic mouse events and checks when a drag starts and how often
 * fileProvider is called. It also checks how the handle paints at rest, hovered and while
 * dragging. The fixture counts provider calls in renders and hands back a file that does not
 * exist.
 */
#include "editor/MidiClipHandle.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// A handle whose renders leave no file behind, so no external drag can start without a host.
class MidiClipHandleTest : public ::testing::Test
{
protected:
    MidiClipHandleTest()
    {
        handle.setSize (98, 30);
        handle.fileProvider = [this]
        {
            ++renders;
            return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no such clip.mid");
        };
    }

    void press (juce::Point<float> at) { handle.mouseDown (mouseAt (handle, at)); }
    // Each drag event carries the press point, the distance the handle compares against its
    // threshold.
    void dragTo (juce::Point<float> at, juce::Point<float> from) { handle.mouseDrag (mouseAt (handle, at, {}, from)); }

    QuillmereLookAndFeel look;
    MidiClipHandle handle;
    int renders = 0;
};

TEST_F (MidiClipHandleTest, ADragStartsAtSixPixelsAndRendersTheClipOnce)
{
    struct Case
    {
        juce::Point<float> move;
        bool starts;
    };
    const juce::Point<float> from{40.0f, 15.0f};
    // The threshold is straight-line distance from the press. (3, 4) is 5 pixels and 5.9 is short
    // of it, while 6.0 along either axis and in either direction starts a drag.
    for (const auto& c :
         {Case{{3.0f, 4.0f}, false}, Case{{0.0f, 5.9f}, false}, Case{{0.0f, 6.0f}, true}, Case{{-6.0f, 0.0f}, true}})
    {
        // Each case is a fresh press, so the count restarts.
        renders = 0;
        press (from);
        dragTo (from + c.move, from);
        EXPECT_EQ (handle.dragging, c.starts) << c.move.toString();
        EXPECT_EQ (renders, c.starts ? 1 : 0) << c.move.toString();
    }

    // Further movement of the same press renders nothing more, and its release opens no dialog.
    dragTo (from + juce::Point<float> (30.0f, 0.0f), from);
    // Once a drag has started, further movement calls the provider no more, and the release leaves
    // chooser null.
    handle.mouseUp (mouseAt (handle, from + juce::Point<float> (30.0f, 0.0f), {}, from));
    EXPECT_EQ (renders, 1);
    EXPECT_EQ (handle.chooser, nullptr);

    // The next press starts afresh.
    press (from);
    // A new press clears dragging before any movement.
    EXPECT_FALSE (handle.dragging);
}

TEST_F (MidiClipHandleTest, WithoutAProviderNothingHappens)
{
    // With no provider, even a 30-pixel drag never starts, and the release still opens no chooser.
    handle.fileProvider = nullptr;
    press ({10.0f, 10.0f});
    dragTo ({40.0f, 10.0f}, {10.0f, 10.0f});
    EXPECT_FALSE (handle.dragging);
    handle.mouseUp (mouseAt (handle, {40.0f, 10.0f}, {}, {10.0f, 10.0f}));
    EXPECT_EQ (handle.chooser, nullptr);
}

TEST_F (MidiClipHandleTest, DrawsFieldBrighterOnHoverAndLineWhileDragging)
{
    const auto image = render (handle, Palette::background);
    saveSnapshot (image, "midi-clip-handle");
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 15), Palette::field));
    // Three bars: x 10..18 from y 9, x 14..24 from 13.5, x 12..18 from 18.
    EXPECT_TRUE (
        coloursNear (image.getPixelAt (14, 10), over (Palette::ink.withAlpha ((juce::uint8)0xd9), Palette::field), 6));
    EXPECT_TRUE (
        coloursNear (image.getPixelAt (22, 15), over (Palette::ink.withAlpha ((juce::uint8)0xd9), Palette::field), 6));
    EXPECT_TRUE (coloursNear (image.getPixelAt (22, 10), Palette::field)) << "the first bar ends at 18";
    EXPECT_GT (inkColumns (image, {32, 0, 66, 30}, Palette::field).getLength(), 40) << "the label";

    handle.mouseEnter (mouseAt (handle, {5.0f, 15.0f}));
    const auto hovered = render (handle, Palette::background);
    saveSnapshot (hovered, "midi-clip-handle-hovered");
    // Hovering brightens the field by 0.08 and draws the bars in full ink instead of at alpha
    // 0xd9.
    EXPECT_TRUE (coloursNear (hovered.getPixelAt (5, 15), Palette::brightened (Palette::field, 0.08f)));
    EXPECT_TRUE (coloursNear (hovered.getPixelAt (14, 10), Palette::ink, 6));

    press ({5.0f, 15.0f});
    dragTo ({15.0f, 15.0f}, {5.0f, 15.0f});
    // While dragging, the field is drawn in the line colour.
    EXPECT_TRUE (coloursNear (render (handle, Palette::background).getPixelAt (5, 15), Palette::line));

    handle.mouseExit (mouseAt (handle, {200.0f, 15.0f}));
    // Moving out clears hovered.
    EXPECT_FALSE (handle.hovered);
}
} // namespace
