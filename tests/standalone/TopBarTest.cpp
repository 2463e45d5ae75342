#include "HolderFixture.h"

#include "editor/Palette.h"
#include "editor/StatusStrings.h"
#include "processor/OstinelProcessor.h"
#include "standalone/TopBar.h"

namespace ostinel::test
{
namespace
{
using TopBarTest = HolderFixture;

TEST_F (TopBarTest, ButtonsSitAtTheRightOfTheInnerArea)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> options, audio;
    };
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

TEST_F (TopBarTest, StatusNamesThePortWithAVioletDotOrSaysThereIsNone)
{
    TopBar bar (holder);
    bar.setSize (900, TopBar::height);

    midiOutputStatus() = "";
    EXPECT_EQ (TopBar::statusText (midiOutputStatus()), "MIDI out: no port.  The built-in synth still sounds.");
    EXPECT_TRUE (near (colourAt (bar, 25, 22), Palette::muted));

    midiOutputStatus() = "Ostinel";
    EXPECT_EQ (TopBar::statusText (midiOutputStatus()), "MIDI out: Ostinel.  Point a synth at it, or use the built-in one.");
    EXPECT_TRUE (near (colourAt (bar, 25, 22), Palette::violet));

    EXPECT_TRUE (near (colourAt (bar, 10, 5), Palette::background));
    EXPECT_TRUE (near (colourAt (bar, 10, TopBar::height - 1), Palette::line));
    midiOutputStatus() = "";
}

TEST_F (TopBarTest, ResetToDefaultStateRestoresTheDefaultPattern)
{
    auto& processor = dynamic_cast<OstinelProcessor&> (*holder.processor);
    const auto defaultPattern = processor.getPattern();
    processor.setPattern ("bd sn");

    TopBar bar (holder);
    bar.handleOptionsResult (TopBar::resetState);

    EXPECT_EQ (processor.getPattern(), defaultPattern);
}
} // namespace
} // namespace ostinel::test
