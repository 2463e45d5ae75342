/*
 * Tests the verb bar and the slot strip, two widgets that split their width into equal cells: one
 * cell for each function word in the bar, and eight slots in the strip. A single table of points
 * checks both cellAt mappings, edges that fall outside included. Fixtures then drive the hover,
 * exit and click handlers with made-up mouse events and read back callbacks, tooltips and the
 * hover index. The drawing tests render at several widths and sample colours at cell centres and
 * in the gaps.
 */
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/SlotStrip.h"
#include "editor/VerbBar.h"
#include "editor/WidgetTesting.h"
#include "language/FunctionWords.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

TEST (CellWidgetsTest, PositionsMapToCellsAndTheRightEdgeIsOutside)
{
    VerbBar bar;
    bar.setSize (700, 28); // fourteen cells of 50 px
    SlotStrip strip;
    strip.setSize (320, 24); // eight cells of 40 px
    struct Case
    {
        float x, y;
        int verb, slot;
    };
    // Each row gives the bar cell and the strip slot for one point: 49.9 is bar cell 0 (49.9 / 50)
    // but slot 1 (49.9 / 40 ≈ 1.25), and 699.9 is bar cell 13 but lies past the strip's 320. The
    // right and bottom edges are outside.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0},    {49.9f, 10.0f, 0, 1},    {50.0f, 10.0f, 1, 1},
        {319.9f, 5.0f, 6, 7},  {699.9f, 27.9f, 13, -1}, {700.0f, 10.0f, -1, -1},
        {-0.1f, 5.0f, -1, -1}, {10.0f, -0.5f, -1, -1},  {10.0f, 28.0f, -1, -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (bar.cellAt ({c.x, c.y}), c.verb) << c.x << "," << c.y;
        // The strip is only 24 high, so any row with y at or past 24 must miss it whatever its x.
        EXPECT_EQ (strip.cellAt ({c.x, c.y}), c.y < 24.0f ? c.slot : -1) << c.x << "," << c.y;
    }
    // The strip's own right edge is outside too.
    EXPECT_EQ (strip.cellAt ({320.0f, 5.0f}), -1);
}

class VerbBarTest : public ::testing::Test
{
protected:
    VerbBarTest()
    {
        bar.setSize (700, 28);
        // Both callbacks append, so tests compare the whole sequence of reports in order.
        bar.onHover = [this] (const juce::String& word) { hovered.add (word); };
        bar.onApply = [this] (const juce::String& word) { applied.add (word); };
    }

    void move (float x, float y) { bar.mouseMove (mouseAt (bar, {x, y})); }

    QuillmereLookAndFeel look; // puts the embedded face in the snapshots
    VerbBar bar;
    juce::StringArray hovered, applied;
};

TEST_F (VerbBarTest, HoldsTheFunctionWordsInTheirOrder)
{
    // ASSERT rather than EXPECT, so the loop cannot index past the shorter list.
    ASSERT_EQ (bar.verbs.size(), (int)quillmere::functionWords().size());
    for (int i = 0; i < bar.verbs.size(); ++i)
        EXPECT_EQ (bar.verbs[i].toStdString(), quillmere::functionWords()[(size_t)i]);
    EXPECT_EQ (bar.getTooltip(), "Words that change a pattern. Click one to wrap what you have written in it");
}

TEST_F (VerbBarTest, HoverReportsEachNewCellOnceAndEveryExit)
{
    // 10 and 30 both fall in the 50 px cell 0, so only one report is made for them; 60 is cell 1.
    move (10.0f, 10.0f);
    move (30.0f, 12.0f);
    move (60.0f, 12.0f);
    EXPECT_EQ (hovered, juce::StringArray (bar.verbs[0], bar.verbs[1]));
    EXPECT_EQ (bar.getTooltip(),
               bar.verbs[1] + ": " +
                   juce::String::fromUTF8 (quillmere::describeFunctionWord (bar.verbs[1].toStdString())));

    // Leaving through the edge without a move outside still clears the hover, every time.
    bar.mouseExit (mouseAt (bar, {699.0f, 10.0f}));
    // A second exit reports the empty word again: exits are not held back as repeats, unlike
    // hovers within a cell.
    bar.mouseExit (mouseAt (bar, {699.0f, 10.0f}));
    EXPECT_EQ (hovered, juce::StringArray (bar.verbs[0], bar.verbs[1], "", ""));
    EXPECT_EQ (bar.hover, -1);
    EXPECT_TRUE (bar.getTooltip().startsWith (bar.verbs[1] + ": ")) << "keeps the last word's text";
}

TEST_F (VerbBarTest, AClickAppliesTheWordUnderTheMouse)
{
    // 655 / 50 = 13.1 gives the last cell, 13; 700 is outside and applies nothing.
    bar.mouseDown (mouseAt (bar, {655.0f, 14.0f}));
    bar.mouseDown (mouseAt (bar, {700.0f, 14.0f}));
    EXPECT_EQ (applied, juce::StringArray (bar.verbs[13]));
}

TEST_F (VerbBarTest, DrawsCellsInFieldAndTheHoveredOneLifted)
{
    // At 1100 a cell is about 78.6 px, so the hover at 1.5 cells (about 117.9) lifts cell 1; x =
    // cellW is the gap between cells 0 and 1.
    for (const int width : {700, 1100})
    {
        bar.setSize (width, 28);
        move (1.5f * (float)width / 14.0f, 14.0f);
        const auto image = render (bar, Palette::background);
        saveSnapshot (image, "verb-bar-" + juce::String (width));
        const float cellW = (float)width / 14.0f;
        EXPECT_TRUE (coloursNear (image.getPixelAt (juce::roundToInt (cellW * 0.5f), 3), Palette::field));
        EXPECT_TRUE (coloursNear (image.getPixelAt (juce::roundToInt (cellW * 1.5f), 3),
                                  Palette::brightened (Palette::field, 0.16f)));
        EXPECT_TRUE (coloursNear (image.getPixelAt (juce::roundToInt (cellW), 14), Palette::background))
            << "a gap between cells";
        EXPECT_TRUE (coloursNear (image.getPixelAt (5, 0), Palette::background)) << "a pixel above the cells";
    }
}

TEST_F (VerbBarTest, AnEmptyWordListDrawsNothingAndHasNoCells)
{
    // With no words there are no cells; every seventh pixel on the middle row is sampled, and
    // ASSERT stops at the first failure.
    bar.verbs.clear();
    EXPECT_EQ (bar.cellAt ({10.0f, 10.0f}), -1);
    bar.mouseDown (mouseAt (bar, {10.0f, 10.0f}));
    EXPECT_TRUE (applied.isEmpty());
    const auto image = render (bar, Palette::background);
    for (int x = 0; x < 700; x += 7)
        ASSERT_TRUE (coloursNear (image.getPixelAt (x, 14), Palette::background));
}

class SlotStripTest : public ::testing::Test
{
protected:
    SlotStripTest() { strip.setSize (320, 24); }

    // Samples the centre of a 40 px slot, near its top at y 2.
    juce::Colour cellColour (int slot, const juce::Image& image) const { return image.getPixelAt (slot * 40 + 20, 2); }

    QuillmereLookAndFeel look;
    SlotStrip strip;
};

// With no currentSlot callback, slot 0 is drawn as current: amber at alpha 217 over the
// background.
TEST_F (SlotStripTest, WithoutCallbacksSlotOneIsCurrentAndTheRestEmpty)
{
    const auto image = render (strip, Palette::background);
    saveSnapshot (image, "slot-strip-bare");
    EXPECT_TRUE (
        coloursNear (cellColour (0, image), over (Palette::amber.withAlpha ((juce::uint8)217), Palette::background)));
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_TRUE (coloursNear (cellColour (slot, image), Palette::field)) << slot;
}

TEST_F (SlotStripTest, ShowsTheCurrentFilledAndHoveredSlots)
{
    int clicked = -1;
    // Slot 3 is both current and filled, and the test expects amber there, so the current look
    // wins over the filled one.
    strip.currentSlot = [] { return 3; };
    strip.isFilled = [] (int slot) { return slot == 5 || slot == 3; };
    strip.slotName = [] (int slot) { return "Slot " + juce::String (slot + 1) + " name"; };
    strip.onSlotClicked = [&clicked] (int slot) { clicked = slot; };

    for (const int width : {240, 320, 480})
    {
        strip.setSize (width, 24);
        const float cellW = (float)width / 8.0f;
        // 6.5 cells is the centre of slot 6 at every width, for example 195 at 240 px.
        strip.mouseMove (mouseAt (strip, {cellW * 6.5f, 10.0f}));
        const auto image = render (strip, Palette::background);
        saveSnapshot (image, "slot-strip-" + juce::String (width));
        const auto at = [&] (int slot)
        { return image.getPixelAt (juce::roundToInt (cellW * ((float)slot + 0.5f)), 2); };
        EXPECT_TRUE (coloursNear (at (3), over (Palette::amber.withAlpha ((juce::uint8)217), Palette::background)));
        EXPECT_TRUE (coloursNear (at (5), Palette::brightened (Palette::field, 0.1f)));
        EXPECT_TRUE (coloursNear (at (6), over (Palette::ink.withAlpha ((juce::uint8)31), Palette::field)));
        EXPECT_TRUE (coloursNear (at (0), Palette::field));
    }
    // The hovered slot 6 gives its name through slotName, which adds one.
    EXPECT_EQ (strip.getTooltip(), "Slot 7 name");

    strip.mouseExit (mouseAt (strip, {0.0f, 0.0f}));
    EXPECT_EQ (strip.hover, -1);
    // After the loop the width is 480, so cells are 60 px and 100 falls in slot 1.
    strip.mouseDown (mouseAt (strip, {100.0f, 10.0f}));
    EXPECT_EQ (clicked, 1);
}
} // namespace
