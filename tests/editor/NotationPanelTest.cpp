/*
 * Checks NotationPanel, the notation card. It loads grammar rows from the embedded notation
 * resource and lays rows out in two columns between a header and an example line. Clicks, hover
 * and the wheel land on those rows. NotationPanelTest adds 33 editor rows to the grammar rows at
 * the window's first card size. NotationCardTest fills the card from wordNotationRows and tries it
 * at the window's sizes and below. Row geometry is worked out from the panel's size, so each
 * expectation is recomputed for the size set just before it.
 */
#include "editor/NotationPanel.h"
#include "BinaryData.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "editor/WordNotationRows.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// Rows the resource holds. Its text has two lines more than this, which are not rows.
constexpr int resourceRows = 23;

// The panel as the editor shows it: the grammar rows and as many rows again from the editor.
class NotationPanelTest : public ::testing::Test
{
protected:
    NotationPanelTest()
    {
        // 33 editor rows bring the total to 56, which is 28 a column, the layout the next test
        // works out.
        for (int i = 0; i < 33; ++i)
            panel.addRow ("w" + juce::String (i), "an editor row", "x*" + juce::String (i + 1));
        panel.setSize (1196, 522);
        panel.onUseExample = [this] (const juce::String& example) { used.add (example); };
        panel.onClose = [this] { ++closes; };
    }

    void click (juce::Point<float> at)
    {
        panel.mouseDown (mouseAt (panel, at));
        panel.mouseUp (mouseAt (panel, at));
    }

    QuillmereLookAndFeel look;
    NotationPanel panel;
    juce::StringArray used;
    int closes = 0;
};

TEST (NotationResourceTest, HoldsTheGrammarRowsOnePerCrlfLine)
{
    const juce::String text (BinaryData::notation_json, (size_t)BinaryData::notation_jsonSize);
    EXPECT_EQ (text.length(), BinaryData::notation_jsonSize) << "plain ASCII";
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CRLF";
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), resourceRows + 2);

    NotationPanel panel;
    // The grammar rows are present from construction, before any addRow.
    ASSERT_EQ ((int)panel.rows.size(), resourceRows);
    for (const auto& row : panel.rows)
        EXPECT_TRUE (row.syntax.isNotEmpty() && row.meaning.isNotEmpty() && row.example.isNotEmpty()) << row.syntax;

    struct Expected
    {
        int index;
        const char* syntax;
        const char* example;
    };
    for (const auto& row :
         {Expected{0, "x", "x x x x"}, Expected{9, "a?", "x x? x x?0.3"},
          Expected{13, "[a | b]", "x [x x | ~ x] x [x | x*3]"}, Expected{22, "accel(n, a)", "accel(2, x*8)"}})
    {
        EXPECT_EQ (panel.rows[(size_t)row.index].syntax, row.syntax);
        EXPECT_EQ (panel.rows[(size_t)row.index].example, row.example);
    }
    // A new panel hovers nothing and does not take keyboard focus.
    EXPECT_EQ (panel.hoveredRow, -1);
    EXPECT_FALSE (panel.closeHovered);
    EXPECT_FALSE (panel.getWantsKeyboardFocus());
}

TEST_F (NotationPanelTest, RowsFillTheLeftColumnThenTheRightAtTheirHeight)
{
    // 56 rows make 28 a column; 522 pixels less the header and the example line's band give
    // each row 458 / 28.
    const float rowH = 458.0f / 28.0f;
    // Columns start at x 14 and 598 and are each 572 wide, leaving 12 pixels between them. Rows
    // start at y 34, below the header, and 34 plus the 30-pixel example band is what 522 loses to
    // make 458.
    EXPECT_EQ (panel.rowBounds (13), juce::Rectangle<float> (14.0f, 34.0f + 13.0f * rowH, 572.0f, rowH));
    EXPECT_EQ (panel.rowBounds (28), juce::Rectangle<float> (598.0f, 34.0f, 572.0f, rowH));
    EXPECT_FLOAT_EQ (panel.rowBounds (27).getBottom(), 522.0f - 30.0f) << "the last row above the example line";
    const auto row13 = panel.rowBounds (13).getTopLeft();
    EXPECT_EQ (panel.rowAt (row13), 13) << "left and top edges belong to the row";
    // x 586 is where the left column ends, outside the half-open row.
    EXPECT_EQ (panel.rowAt ({586.0f, row13.y + 2.0f}), -1) << "right edge does not";

    // A taller panel keeps the 30-pixel band and grows the rows: (624 - 64) / 28 is 20. At 3000
    // the height would be about 105, but it stops at 40.
    panel.setSize (1196, 624);
    EXPECT_FLOAT_EQ (panel.rowBounds (27).getBottom(), 624.0f - 30.0f);
    EXPECT_FLOAT_EQ (panel.rowBounds (1).getHeight(), 20.0f);
    panel.setSize (1196, 3000);
    EXPECT_FLOAT_EQ (panel.rowBounds (1).getHeight(), 40.0f);

    // The Close button is 68 by 22, 14 pixels in from the right edge and 8 down.
    EXPECT_EQ (panel.closeBounds(), juce::Rectangle<float> (1196.0f - 82.0f, 8.0f, 68.0f, 22.0f));
}

TEST_F (NotationPanelTest, ARowClickUsesItsExampleAnyOtherClickCloses)
{
    // Row 13 is a grammar row, so its example is the resource's, checked in the first test.
    const auto row13 = panel.rowBounds (13).getCentre();
    click (row13);
    ASSERT_EQ (used.size(), 1);
    EXPECT_EQ (used[0], "x [x x | ~ x] x [x | x*3]") << "the fourteenth grammar row";
    EXPECT_EQ (closes, 0);

    // None of these five points is inside a row, so each click closes and none uses an example.
    for (const auto at : {juce::Point<float> (1150.0f, 18.0f), // the Close button, over no row
                          juce::Point<float> (1150.0f, 29.0f), // its last pixel row
                          juce::Point<float> (592.0f, row13.y), // between the columns
                          juce::Point<float> (300.0f, 20.0f),   // the header
                          juce::Point<float> (300.0f, 510.0f)}) // the example line's band
        click (at);
    EXPECT_EQ (closes, 5);
    EXPECT_EQ (used.size(), 1);

    // With both callbacks cleared, a row click and a closing click must still pass without effect.
    panel.onUseExample = nullptr;
    panel.onClose = nullptr;
    click (row13);
    click ({300.0f, 20.0f});
    EXPECT_EQ (closes, 5) << "unset callbacks do nothing";
}

TEST_F (NotationPanelTest, RepaintsOnlyWhenTheHoveredRowOrCloseButtonChanges)
{
    // Counting starts here, so each count below is a repaint caused by a hover change.
    auto& repaints = countRepaints (panel);
    const auto row13 = panel.rowBounds (13);
    // 86 pixels in and 2 down is over row 13's meaning, still part of the row.
    panel.mouseMove (mouseAt (panel, row13.getTopLeft().translated (86.0f, 2.0f)));
    EXPECT_EQ (panel.hoveredRow, 13);
    EXPECT_EQ (repaints.count, 1);

    panel.mouseMove (mouseAt (panel, row13.getCentre().translated (100.0f, 0.0f)));
    EXPECT_EQ (repaints.count, 1) << "within the same row";

    // Moving onto Close clears the row and hovers the button, all in one repaint.
    panel.mouseMove (mouseAt (panel, {1150.0f, 18.0f}));
    EXPECT_EQ (repaints.count, 2);
    EXPECT_EQ (panel.hoveredRow, -1);
    EXPECT_TRUE (panel.closeHovered);

    // Leaving the panel clears the button's hover, at the cost of one more repaint.
    panel.mouseExit (mouseAt (panel, {1300.0f, 18.0f}));
    EXPECT_FALSE (panel.closeHovered);
    EXPECT_EQ (repaints.count, 3);
}

TEST_F (NotationPanelTest, DrawsThePanelRowsHoverAndTheExampleLine)
{
    // At 700 high the example band starts at y 674, the strip probed below.
    panel.setSize (1196, 700);
    panel.mouseMove (mouseAt (panel, {100.0f, 300.0f}));
    const auto hovered = panel.rowBounds (panel.hoveredRow);
    const auto image = render (panel, Palette::background);
    saveSnapshot (image, "notation-panel");

    EXPECT_TRUE (coloursNear (image.getPixelAt (4, 350), Palette::panel));
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 0), Palette::background)) << "rounded corner";
    EXPECT_TRUE (coloursNear (image.getPixelAt (1118, 19), Palette::field)) << "Close button";
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, (int)hovered.getCentreY()),
                              over (Palette::atAlpha (Palette::line, 0.6f), Palette::panel)))
        << "hover band reaches 6 px left of the row";

    // Syntax in amber in its 110 px, meanings beyond, the hovered example along the bottom.
    const auto syntaxInk =
        inkColumns (image, hovered.withWidth (110.0f).toNearestInt(), Palette::atAlpha (Palette::line, 0.6f));
    EXPECT_FALSE (syntaxInk.isEmpty());
    int amber = 0;
    // Counts amber pixels in the syntax column's first 110 pixels, down the left rows.
    for (int x = 14; x < 124; ++x)
        for (int y = 34; y < 600; ++y)
            amber += coloursNear (image.getPixelAt (x, y), Palette::amber, 30) ? 1 : 0;
    EXPECT_GT (amber, 200) << "the syntax column";
    // The hovered row's example is drawn in the bottom band, starting near the left edge.
    EXPECT_FALSE (inkColumns (image, {14, 700 - 26, 600, 18}, Palette::panel).isEmpty());
    EXPECT_TRUE (inkColumns (image, {14, 700 - 26, 600, 18}, Palette::panel).getStart() < 20);

    panel.mouseExit (mouseAt (panel, {0.0f, 0.0f}));
    EXPECT_TRUE (inkColumns (render (panel, Palette::background), {14, 700 - 26, 600, 18}, Palette::panel).isEmpty())
        << "no example without a hovered row";
}
// The card as the window fills it: the grammar rows and the window's own.
class NotationCardTest : public ::testing::Test
{
protected:
    NotationCardTest()
    {
        card.setLookAndFeel (&look);
        for (const auto& row : wordNotationRows())
            card.addRow (row.syntax, row.meaning, row.example);
    }

    ~NotationCardTest() override { card.setLookAndFeel (nullptr); }

    QuillmereLookAndFeel look;
    NotationPanel card;
};

// The panel at the window's smallest (1140 x 580), first (1240 x 640) and largest (2200 x 1500)
// sizes; the standalone program's window adds its top bar outside the editor.
TEST_F (NotationCardTest, EveryRowIsWholeReadableAndClickableAtEverySizeTheWindowTakes)
{
    // 56 rows, so 28 in each column.
    ASSERT_EQ (card.rows.size(), 56u);
    // Each card size is 44 narrower and 118 shorter than the window size given in the comment
    // above the test.
    for (const auto size : {juce::Point<int> (1096, 462), juce::Point<int> (1196, 522), juce::Point<int> (2156, 1382)})
    {
        card.setSize (size.x, size.y);
        const auto what = size.toString();
        // At every size the window takes, all rows fit with no scroll range.
        EXPECT_FLOAT_EQ (card.maximumScroll(), 0.0f) << what << ": all rows fit";
        for (int i = 0; i < (int)card.rows.size(); ++i)
        {
            const auto row = card.rowBounds (i);
            EXPECT_GE (row.getY(), 34.0f) << what << " row " << i;
            EXPECT_LE (row.getBottom(), (float)size.y - 30.0f + 0.01f)
                << what << " row " << i << ": above the example line";
            EXPECT_GE (row.getHeight(), 14.0f) << what;
            EXPECT_EQ (card.rowAt (row.getCentre()), i) << what;
            // Every syntax string must fit its column in the font the card picks for this size.
            EXPECT_LE (card.syntaxFont().getStringWidthFloat (card.rows[(size_t)i].syntax), card.syntaxWidth())
                << what << ": " << card.rows[(size_t)i].syntax;
        }
        EXPECT_GE (card.syntaxFont().getHeight(), 13.0f) << what;
    }
}

// At the largest size the syntax font grows; the widest entries are drawn whole, not cut short.
TEST_F (NotationCardTest, TheSyntaxColumnHoldsItsWidestEntryWhole)
{
    card.setSize (2156, 1382);
    const auto image = render (card, Palette::background);
    saveSnapshot (image, "notation-card-2200x1500");
    for (const auto* syntax : {"every(n, f, a)", "palindrome(a)", "transpose(n, a)", "ramp(v1, v2, a)"})
    {
        int index = -1;
        // Once a match sets index, the condition index < 0 fails and the search stops at the first
        // row with that syntax.
        for (int i = 0; i < (int)card.rows.size() && index < 0; ++i)
            index = card.rows[(size_t)i].syntax == syntax ? i : -1;
        ASSERT_GE (index, 0) << syntax;
        const auto row = card.rowBounds (index);
        const auto inSyntaxColumn = row.withWidth (card.syntaxWidth()).toNearestInt();
        int first = -1, last = -1;
        // A column counts as ink when any pixel in it is close to amber. The wide tolerance of 90
        // lets antialiased edges count. first and last bound the drawn span.
        for (int x = inSyntaxColumn.getX(); x < inSyntaxColumn.getRight(); ++x)
            for (int y = inSyntaxColumn.getY(); y < inSyntaxColumn.getBottom(); ++y)
                if (coloursNear (image.getPixelAt (x, y), Palette::amber, 90))
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        // The same text drawn alone in the same font, nothing in its way.
        juce::Image alone (juce::Image::ARGB, 600, 60, true);
        {
            juce::Graphics g (alone);
            g.fillAll (Palette::panel);
            g.setColour (Palette::amber);
            g.setFont (card.syntaxFont());
            g.drawSingleLineText (syntax, 10, 40);
        }
        const auto whole = inkColumns (alone, {0, 0, 600, 60}, Palette::panel);
        // The span must equal the text drawn alone to within 2 pixels, so no entry is clipped.
        EXPECT_NEAR (last + 1 - first, whole.getLength(), 2) << syntax << " in amber, whole";
    }
}

TEST_F (NotationCardTest, TheHoveredExampleNeverCoversARow)
{
    card.setSize (1096, 462);
    // Row 27 ends the left column and lies nearest the example band.
    const auto lastOfLeftColumn = card.rowBounds (27);
    card.mouseMove (mouseAt (card, lastOfLeftColumn.getCentre()));
    ASSERT_EQ (card.hoveredRow, 27);
    const auto image = render (card, Palette::background);
    saveSnapshot (image, "notation-card-1140x580-hover");
    const auto exampleInk = inkColumns (image, {14, 462 - 26, 600, 18}, Palette::panel);
    EXPECT_FALSE (exampleInk.isEmpty()) << "the example shows";
    EXPECT_LE (lastOfLeftColumn.getBottom(), 462.0f - 30.0f);
}

// Below the sizes the window takes (a host may not keep to them), rows stop shrinking at a
// legible height and the wheel scrolls them; what lies outside the rows' area is not clicked.
TEST_F (NotationCardTest, BelowTheWindowsSizesTheRowsScrollWithTheWheel)
{
    // At 300 high, rows would be (300 - 64) / 28, about 8.4 pixels. They stop at 14 instead, and
    // the overflow becomes scroll range.
    card.setSize (1096, 300);
    EXPECT_FLOAT_EQ (card.rowBounds (0).getHeight(), 14.0f);
    ASSERT_GT (card.maximumScroll(), 0.0f);
    const auto area = card.rowArea();
    // Before any scrolling, row 27 lies below the area and is not hit.
    EXPECT_EQ (card.rowAt (card.rowBounds (27).getCentre()), -1) << "below the rows' area";

    juce::MouseWheelDetails down{};
    down.deltaY = -0.2f;
    // Scrolls a notch at a time until the maximum. The 40-notch cap ends the loop even if the
    // offset stops short.
    for (int notch = 0; notch < 40 && card.scrollOffset() < card.maximumScroll(); ++notch)
        card.mouseWheelMove (mouseAt (card, area.getCentre()), down);
    EXPECT_FLOAT_EQ (card.scrollOffset(), card.maximumScroll());
    // At full scroll, the last left row sits flush with the area's bottom.
    EXPECT_FLOAT_EQ (card.rowBounds (27).getBottom(), area.getBottom());
    EXPECT_EQ (card.rowAt (card.rowBounds (27).getCentre()), 27);
    EXPECT_EQ (card.rowAt (card.rowBounds (0).getCentre()), -1) << "scrolled above the area";
    card.mouseExit (mouseAt (card, {0.0f, 0.0f})); // no example line: only rows could draw there
    const auto image = render (card, Palette::background);
    saveSnapshot (image, "notation-card-scrolled");
    EXPECT_TRUE (inkColumns (image, {14, 300 - 26, 600, 18}, Palette::panel).isEmpty())
        << "no row drawn over the example line";

    juce::MouseWheelDetails up{};
    up.deltaY = 0.2f;
    for (int notch = 0; notch < 40 && card.scrollOffset() > 0.0f; ++notch)
        card.mouseWheelMove (mouseAt (card, area.getCentre()), up);
    EXPECT_FLOAT_EQ (card.scrollOffset(), 0.0f);

    // Back at a size where all rows fit, the scroll range and the offset return to zero.
    card.setSize (1096, 462);
    EXPECT_FLOAT_EQ (card.maximumScroll(), 0.0f);
    EXPECT_FLOAT_EQ (card.scrollOffset(), 0.0f);
}

// The card names only controls the window has.
TEST_F (NotationCardTest, NamesOnlyControlsTheWindowHas)
{
    // In each meaning, every word before "knob", other than "the", must name one of these
    // controls.
    const juce::StringArray knobs{"Velocity", "Gate", "Swing", "Drift", "Humanise", "Volume"};
    for (const auto& row : card.rows)
    {
        auto words = juce::StringArray::fromTokens (row.meaning, " (),;:", {});
        words.removeEmptyStrings();
        for (int i = 1; i < words.size(); ++i)
            if (words[i] == "knob" && words[i - 1] != "the")
                EXPECT_TRUE (knobs.contains (words[i - 1])) << row.syntax << ": " << row.meaning;
    }
    EXPECT_TRUE (card.rows[23].meaning.contains ("Key")) << "x plays the Key's note";
}
} // namespace
