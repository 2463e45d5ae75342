#include "editor/CycleBar.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

const juce::String dot = juce::String::fromUTF8 ("  \xc2\xb7  ");

// A bar on a processor that plays 4-beat cycles at 120 bpm: 88200 samples a cycle.
class CycleBarTest : public ProcessorFixture
{
protected:
    CycleBarTest() { bar.setSize (600, 160); }

    // Plays whole blocks until the player reaches the phase of the given cycle.
    void playUntil (int64_t cycle, double phase)
    {
        while (processor->player.cycle.load() < cycle ||
               (processor->player.cycle.load() == cycle && processor->player.phase.load() < phase))
            process();
    }

    // What the editor's timer does before the window paints: the bar takes the processor's state.
    juce::Image show (juce::Colour backdrop = juce::Colours::black)
    {
        bar.refresh();
        return render (bar, backdrop);
    }

    juce::Image snapshot (const juce::String& name)
    {
        const auto image = show (Palette::background);
        saveSnapshot (image, name);
        return image;
    }

    QuillmereLookAndFeel look;
    CycleBar bar{*processor};
};

TEST_F (CycleBarTest, DrawsOneLanePerNoteLowestOnTopAndLightsTheNoteJustSent)
{
    processor->setPattern ("c3 e3 g3 e3");
    playUntil (1, 0.26); // the second e3 of cycle 1 went out a moment ago
    const auto image = snapshot ("cycle-bar");

    EXPECT_EQ (bar.lanes, (std::vector<int>{60, 64, 67}));
    ASSERT_EQ (bar.events.count, 4u);
    ASSERT_EQ (bar.lit.size(), 4u);
    EXPECT_GT (bar.lit[1], 0.6f) << "e3 at a quarter of the cycle";
    EXPECT_EQ (bar.lit[0], 0.0f) << "c3 went out half a second ago";
    EXPECT_EQ (bar.lit[3], 0.0f) << "the other e3 is further from the phase it was sent at";

    // 572 px of plot: 52 for labels, 8 apart, 512 of grid from x 14; lanes of 122 / 3 px from y 28.
    const float laneH = 122.0f / 3.0f;
    const auto stripe = over (Palette::atAlpha (Palette::background, 0.35f), Palette::field);
    const auto pixelInLane = [&] (int lane, float x)
    { return image.getPixelAt ((int)x, (int)(28.0f + (lane + 0.5f) * laneH)); };
    // Amber notes at velocity 100: brightness x (0.55 + 0.45 x 100/127); alpha 0.55 unlit.
    const auto note = juce::Colour::fromHSV (Palette::amber.getHue(), Palette::amber.getSaturation(),
                                             0.55f + 0.45f * 100.0f / 127.0f, 1.0f);
    EXPECT_TRUE (coloursNear (pixelInLane (0, 14 + 31), over (note.withAlpha (0.55f), stripe), 4))
        << "c3 at 0, top lane";
    EXPECT_TRUE (coloursNear (pixelInLane (0, 14 + 62 + 2), stripe, 4))
        << "gate 0.5 x a quarter x 512 - 2 = 62 px wide";
    EXPECT_TRUE (coloursNear (pixelInLane (2, 14 + 256 + 31), over (note.withAlpha (0.55f), stripe), 4))
        << "g3 at 0.5, bottom lane";
    const auto litPixel = pixelInLane (1, 14 + 128 + 31);
    EXPECT_TRUE (coloursNear (litPixel, over (note.withAlpha (0.55f + 0.45f * bar.lit[1]), Palette::field), 4));
    EXPECT_TRUE (coloursNear (pixelInLane (1, 14 + 384 + 31), over (note.withAlpha (0.55f), Palette::field), 4));

    // Grid lines at the quarters, a pixel wide and centred on the edge of two; the last at the grid's end.
    const auto halfLine = [] (juce::Colour line, juce::Colour below) { return over (line.withAlpha (0.5f), below); };
    for (const int x : {13, 14, 525, 526})
        EXPECT_TRUE (coloursNear (image.getPixelAt (x, 80),
                                  halfLine (Palette::brightened (Palette::line, 0.5f), Palette::field), 4))
            << x;
    for (const int x : {269, 270})
        EXPECT_TRUE (coloursNear (image.getPixelAt (x, 100),
                                  halfLine (Palette::brightened (Palette::line, 0.2f), Palette::field), 4))
            << x;
    EXPECT_FALSE (inkColumns (image, {14 + 512 + 8, 28, 52, 40}, Palette::field).isEmpty()) << "lane label";

    EXPECT_EQ (bar.keyText(), "C3" + dot + "100");
    EXPECT_EQ (bar.cycleText (processor->player.cycle.load()), "cycle 2");

    // Three tenths of a second later nothing is lit.
    processFor (13230);
    show();
    EXPECT_EQ (std::count_if (bar.lit.begin(), bar.lit.end(), [] (float l) { return l > 0.0f; }), 0);
}

TEST_F (CycleBarTest, StatusRowCountsTheLoopEvolveAndAWaitingPattern)
{
    processor->setPattern ("<c3 e3 g3>");
    playUntil (4, 0.5);
    setParameter ("evolve", 3.0f); // every 4 cycles
    bar.period = 40;
    const auto image = snapshot ("cycle-bar-status");

    // Cycle 4 is the fifth; the next evolve cycle is 8, three after the next one.
    EXPECT_EQ (bar.cycleText (4), "cycle 5" + dot + "5/40" + dot + "evolves in 3");
    // 16 dots in 200.2 px; the fifth is amber.
    const auto dotWidth = 200.2f / 16.0f;
    EXPECT_TRUE (coloursNear (image.getPixelAt ((int)(14 + 4 * dotWidth + 3), 18), Palette::amber, 30));
    EXPECT_TRUE (coloursNear (image.getPixelAt ((int)(14 + 5 * dotWidth + 3), 18),
                              Palette::brightened (Palette::line, 0.4f), 30));

    playUntil (7, 0.5);
    processor->setPattern ("c4");
    show();
    EXPECT_EQ (bar.cycleText (7), "cycle 8" + dot + "8/40" + dot + "evolving" + dot + "new pattern at the next cycle");
    snapshot ("cycle-bar-pending");

    bar.period = 1;
    setParameter ("evolve", 0.0f);
    EXPECT_EQ (bar.cycleText (7), "cycle 8" + dot + "new pattern at the next cycle");
    bar.period = 40;
    EXPECT_TRUE (inkColumns (snapshot ("cycle-bar-pos-above-16"), {14, 16, 200, 4}, Palette::field).getLength() > 150)
        << "dots drawn";
}

TEST_F (CycleBarTest, RendersAgainOnlyWhenTheCycleFeelKeyOrPatternChanges)
{
    setHost (120.0, false); // a stopped host: the player stands at cycle 0
    processor->setPattern ("c3 e3");
    process();
    show();
    ASSERT_EQ (bar.events.count, 2u);

    // A repaint with nothing changed keeps the render (marked by hand here).
    bar.events.count = 1;
    show();
    EXPECT_EQ (bar.events.count, 1u);

    setParameter ("swing", 0.3f);
    show();
    EXPECT_EQ (bar.events.count, 2u) << "a feel value changed";

    bar.events.count = 1;
    setParameter ("root", 2.0f);
    process();
    show();
    EXPECT_EQ (bar.events.count, 2u) << "the reading changed";
    EXPECT_EQ (bar.lanes, (std::vector<int>{60, 64})) << "note names do not move with the key";

    // A new text shows at once while the player stands still.
    processor->setPattern ("c3 e3 g3");
    show();
    EXPECT_EQ (bar.lanes, (std::vector<int>{60, 64, 67}));
}

TEST_F (CycleBarTest, TheFieldGridAndLabelsAreDrawnAgainOnlyForANewSizeLanesOrKey)
{
    processor->setPattern ("x e3");
    playUntil (1, 0.1);
    show();
    const auto drawn = bar.backdropDrawings;
    ASSERT_GT (drawn, 0);

    // The playhead and the lights move over the same image, into the next cycle too.
    for (int i = 0; i < 40; ++i)
    {
        processFor (2048);
        show();
    }
    ASSERT_GE (processor->player.cycle.load(), 2);
    EXPECT_EQ (bar.backdropDrawings, drawn);

    bar.setSize (640, 160);
    show();
    EXPECT_EQ (bar.backdropDrawings, drawn + 1) << "a new size";

    setParameter ("root", 2.0f);
    process();
    show();
    EXPECT_EQ (bar.lanes, (std::vector<int>{62, 64}));
    EXPECT_EQ (bar.backdropDrawings, drawn + 2) << "x moved with the key";

    processor->setPattern ("x e3 g3");
    playUntil (processor->player.cycle.load() + 1, 0.1);
    processor->timerTick(); // the display takes the text the player took
    show();
    EXPECT_EQ (bar.lanes, (std::vector<int>{62, 64, 67}));
    EXPECT_EQ (bar.backdropDrawings, drawn + 3) << "a new pattern";
}

TEST_F (CycleBarTest, ChordNamesSitAboveTheLanesAndEmptyCyclesSaySo)
{
    processor->setPattern ("chords = 0'maj 3'maj\n0 2 4 2");
    playUntil (0, 0.6);
    const auto image = snapshot ("cycle-bar-chords");
    ASSERT_EQ (bar.chords.count, 6u) << "two triads";
    EXPECT_FALSE (bar.lanes.empty());
    // Ticks at the chord starts, 12 px above the lanes that now begin at 42.
    for (const int x : {269, 270})
        EXPECT_TRUE (coloursNear (image.getPixelAt (x, 34),
                                  over (Palette::brightened (Palette::line, 0.35f).withAlpha (0.5f), Palette::field),
                                  4));
    EXPECT_FALSE (inkColumns (image, {14 + 3, 25, 60, 13}, Palette::field).isEmpty()) << "first chord's name";

    processor->setPattern ("~ ~");
    playUntil (1, 0.1);
    processor->timerTick(); // the display takes the text the player took
    const auto rest = snapshot ("cycle-bar-rest");
    EXPECT_EQ (bar.events.count, 0u);
    EXPECT_TRUE (bar.lanes.empty());
    EXPECT_FALSE (inkColumns (rest, {14, 60, 512, 40}, Palette::field).isEmpty()) << "the rest message";
}

// However low the bar and however many lanes, no note name lies over another, each lies inside
// the lanes, and the lowest lane always has its name.
TEST_F (CycleBarTest, LaneNamesNeverLieOverEachOther)
{
    const std::pair<const char*, int> patterns[] = {
        {"c3 e3 g3 e3", 3},
        {"c3 c#3 d3 d#3 e3 f3 f#3 g3 g#3 a3 a#3 b3", 12},
        {"chords = 0'maj 3'maj\n[c3 d3 e3 f3 g3 a3 b3 c4 d4 e4 f4 g4 a4 b4 c5 d5]", 16},
    };
    for (const auto& [pattern, laneCount] : patterns)
    {
        processor->setPattern (pattern);
        for (const int height : {30, 56, 60, 84, 100, 160, 1020})
        {
            bar.setSize (1096, height);
            show(); // the timer's refresh renders the cycle and its lanes
            ASSERT_EQ ((int)bar.lanes.size(), laneCount) << pattern;
            const auto labels = bar.laneLabelAreas();
            ASSERT_EQ (labels.size(), bar.lanes.size());
            const auto what = juce::String (pattern) + " at " + juce::String (height);
            for (size_t i = 0; i < labels.size(); ++i)
            {
                if (labels[i].isEmpty())
                    continue;
                EXPECT_TRUE (bar.getLocalBounds().toFloat().contains (labels[i])) << what;
                EXPECT_GE (labels[i].getHeight(), 9.0f) << what;
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE (labels[i].intersects (labels[j])) << what << ": lanes " << (int)i << " and " << (int)j;
            }
            if (height >= 56)
                EXPECT_FALSE (labels[0].isEmpty()) << what;
        }
        bar.setSize (1096, 60); // the smallest window's, with the keyboard shown
        snapshot ("cycle-bar-60-" + juce::String (laneCount) + "-lanes");
    }
}

TEST_F (CycleBarTest, TheOutlineFollowsTheFlashLevelAndClicksPassThrough)
{
    bool self = true, children = true;
    bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    bar.flash = 1.0f;
    const auto lit = snapshot ("cycle-bar-flash");
    EXPECT_TRUE (
        coloursNear (lit.getPixelAt (300, 0), over (Palette::atAlpha (Palette::amber, 0.6f), Palette::field), 4));
    bar.flash = 0.001f;
    EXPECT_TRUE (coloursNear (show (Palette::background).getPixelAt (300, 0), Palette::field, 3));
}
} // namespace
