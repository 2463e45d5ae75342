/*
 * Checks the standalone top bar built on the shared holder fixture: where its two buttons sit at
 * several sizes, the status text and dot colour it shows for each mix of MIDI port, open device,
 * Audition and Bypass, that it repaints exactly when that status changes, and that the options
 * menu's reset result puts back the processor's default pattern. ProgramStatus sets the sources
 * the bar reads, and refreshStatus must be called after each change before the bar's shown status
 * is read.
 */
#include "HolderFixture.h"
#include "ProgramStatus.h"

#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"
#include "standalone/TopBar.h"

#include <functional>

namespace ostinel::test
{
namespace
{
using TopBarTest = HolderFixture;

// Stops at the first differing pixel; it reads b at a's size, so both images must be renders of
// the bar at one size.
bool anyPixelDiffers (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

TEST_F (TopBarTest, ButtonsSitAtTheRightOfTheInnerArea)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> options, audio;
    };
    // The rows follow from a 22-pixel margin at each side, 8 at top and bottom and an 8-pixel gap
    // between the buttons: at 1240 x 44 Options ends at 1240 - 22 = 1218 and is 84 wide, so it
    // starts at 1134, and Audio settings ends at 1134 - 8 = 1126. As the width shrinks, Audio
    // settings narrows first (14 wide at 150), then Options (56 at 100). No size goes below zero,
    // as at 40 wide or 10 high.
    const Case cases[] = {
        { 1240, 44, { 1134, 8, 84, 28 }, { 1002, 8, 124, 28 } },
        { 150, 44, { 44, 8, 84, 28 }, { 22, 8, 14, 28 } },
        { 100, 44, { 22, 8, 56, 28 }, { 22, 8, 0, 28 } },
        { 40, 44, { 22, 8, 0, 28 }, { 22, 8, 0, 28 } },
        { 600, 10, { 494, 8, 84, 0 }, { 362, 8, 124, 0 } },
    };
    TopBar bar (holder);
    for (const auto& c : cases)
    {
        bar.setSize (c.width, c.height);
        EXPECT_EQ (bar.optionsButton.getBounds(), c.options) << c.width << "x" << c.height;
        EXPECT_EQ (bar.audioSettingsButton.getBounds(), c.audio) << c.width << "x" << c.height;
    }
}

// Notes reach the port and the built-in synth only while an audio device runs the processor
// and Bypass is off, and the synth only with Audition on.
TEST_F (TopBarTest, StatusSaysWhereTheNotesGoAndWhyNothingSoundsWhenNothingDoes)
{
    struct Case
    {
        const char* port;
        bool deviceOpen, auditionOn;
        const char* text;
        juce::Colour dot;
        // Defaults to off, so only the last four rows turn Bypass on.
        bool bypassOn = false;
    };
    // The rows set the order of the remarks: Bypass on replaces every other remark whatever the
    // device and Audition. Otherwise a missing device comes first and "Audition is off." is
    // appended to it. The dot is violet with a port and muted without one, whatever else is set.
    const Case cases[] = {
        { "Ostinel", true, true, "MIDI out: Ostinel.  Point a synth at it, or use the built-in one.", Palette::violet },
        { "Ostinel", true, false, "MIDI out: Ostinel.  Point a synth at it; Audition is off, so the built-in one is silent.",
          Palette::violet },
        { "Ostinel", false, true, "MIDI out: Ostinel.  Nothing plays without an audio device: choose one in Audio settings.",
          Palette::violet },
        { "Ostinel", false, false,
          "MIDI out: Ostinel.  Nothing plays without an audio device: choose one in Audio settings.  Audition is off.",
          Palette::violet },
        { "", true, true, "MIDI out: no port.  The built-in synth still sounds.", Palette::muted },
        { "", true, false, "MIDI out: no port.  Audition is off, so nothing sounds.", Palette::muted },
        { "", false, true, "MIDI out: no port.  Nothing plays without an audio device: choose one in Audio settings.",
          Palette::muted },
        { "", false, false,
          "MIDI out: no port.  Nothing plays without an audio device: choose one in Audio settings.  Audition is off.",
          Palette::muted },
        { "Ostinel", true, true, "MIDI out: Ostinel.  Bypass is on, so the pattern is silent.", Palette::violet, true },
        { "Ostinel", true, false, "MIDI out: Ostinel.  Bypass is on, so the pattern is silent.", Palette::violet, true },
        { "", true, true, "MIDI out: no port.  Bypass is on, so the pattern is silent.", Palette::muted, true },
        { "", true, false, "MIDI out: no port.  Bypass is on, so the pattern is silent.", Palette::muted, true },
    };
    ProgramStatus program (holder);
    TopBar bar (holder);
    bar.setSize (900, TopBar::height);
    for (const auto& c : cases)
    {
        program.set (c.port, c.deviceOpen, c.auditionOn, c.bypassOn);
        bar.refreshStatus();
        EXPECT_EQ (TopBar::statusText (bar.shownStatus()), juce::String (c.text));
        // The pixel at (25, 22) is taken as the dot's colour for every case.
        EXPECT_TRUE (near (colourAt (bar, 25, 22), c.dot)) << c.text;
    }
    // Checked once after the cases: the top-left corner shows the background and the bottom row
    // the bar's line.
    EXPECT_TRUE (near (colourAt (bar, 10, 5), Palette::background));
    EXPECT_TRUE (near (colourAt (bar, 10, TopBar::height - 1), Palette::line));
}

TEST_F (TopBarTest, RepaintsWithTheNewStatusWhenAnyOfItsSourcesChanges)
{
    ProgramStatus program (holder);
    program.set ("Ostinel", true, true);
    TopBar bar (holder);
    bar.setSize (900, TopBar::height);
    auto& repaints = countRepaints (bar);

    // The status was already set before the bar was made, so this refresh finds nothing new and
    // must not repaint.
    bar.refreshStatus();
    EXPECT_EQ (repaints.count, 0) << "nothing changed";

    // Each state follows from the one before it, changing Audition, then the device, then the
    // port, then device and Audition together, then Bypass, so the order of the lambdas matters.
    const std::function<void()> changes[] = {
        [&] { program.set ("Ostinel", true, false); },
        [&] { program.set ("Ostinel", false, false); },
        [&] { program.set ("", false, false); },
        [&] { program.set ("", true, true); },
        [&] { program.set ("", true, true, true); },
    };
    for (const auto& change : changes)
    {
        // Rendered before the change so that a repaint which draws the same pixels as before still
        // fails the second check.
        const auto before = render (bar);
        const auto repaintsBefore = repaints.count;
        change();
        bar.refreshStatus();
        EXPECT_EQ (repaints.count, repaintsBefore + 1) << TopBar::statusText (bar.shownStatus());
        EXPECT_TRUE (anyPixelDiffers (before, render (bar))) << TopBar::statusText (bar.shownStatus());
    }
}

TEST_F (TopBarTest, ResetToDefaultStateRestoresTheDefaultPattern)
{
    auto& processor = dynamic_cast<OstinelProcessor&> (*holder.processor);
    const auto defaultPattern = processor.getPattern();
    processor.setPattern ("bd sn");

    TopBar bar (holder);
    // The reset result is handed over directly, as the options menu would pass it, so no menu is
    // shown.
    bar.handleOptionsResult (TopBar::resetState);

    EXPECT_EQ (processor.getPattern(), defaultPattern);
}
} // namespace
} // namespace ostinel::test
