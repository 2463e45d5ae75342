#include "editor/NotationPanel.h"
#include "BinaryData.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

constexpr int resourceRows = 23;

// The panel as the editor shows it: the grammar rows and as many rows again from the editor.
class NotationPanelTest : public ::testing::Test
{
protected:
    NotationPanelTest()
    {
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
    EXPECT_EQ (panel.hoveredRow, -1);
    EXPECT_FALSE (panel.closeHovered);
    EXPECT_FALSE (panel.getWantsKeyboardFocus());
}

TEST_F (NotationPanelTest, RowsFillTheLeftColumnThenTheRightAtTheirHeight)
{
    // 56 rows make 28 a column; 522 pixels give the minimum row height of 20.
    EXPECT_EQ (panel.rowBounds (13), juce::Rectangle<float> (14.0f, 294.0f, 572.0f, 20.0f));
    EXPECT_EQ (panel.rowBounds (28), juce::Rectangle<float> (598.0f, 34.0f, 572.0f, 20.0f));
    EXPECT_LT (panel.rowBounds (24).getY(), 522.0f);
    EXPECT_GT (panel.rowBounds (24).getBottom(), 522.0f) << "cut by the bottom edge";
    EXPECT_GE (panel.rowBounds (25).getY(), 522.0f) << "wholly below";
    EXPECT_EQ (panel.rowAt ({14.0f, 294.0f}), 13) << "left and top edges belong to the row";
    EXPECT_EQ (panel.rowAt ({586.0f, 300.0f}), -1) << "right edge does not";

    panel.setSize (1196, 624);
    EXPECT_FLOAT_EQ (panel.rowBounds (27).getBottom(), 624.0f - 30.0f) << "all fit from 624 on";
    panel.setSize (1196, 3000);
    EXPECT_FLOAT_EQ (panel.rowBounds (1).getHeight(), 40.0f);

    EXPECT_EQ (panel.closeBounds(), juce::Rectangle<float> (1196.0f - 82.0f, 8.0f, 68.0f, 22.0f));
}

TEST_F (NotationPanelTest, ARowClickUsesItsExampleAnyOtherClickCloses)
{
    click ({100.0f, 300.0f});
    ASSERT_EQ (used.size(), 1);
    EXPECT_EQ (used[0], "x [x x | ~ x] x [x | x*3]") << "the fourteenth grammar row";
    EXPECT_EQ (closes, 0);

    for (const auto at : {juce::Point<float> (1150.0f, 18.0f), // the Close button, over no row
                          juce::Point<float> (1150.0f, 29.0f), // its last pixel row
                          juce::Point<float> (592.0f, 300.0f), // between the columns
                          juce::Point<float> (300.0f, 20.0f)}) // the header
        click (at);
    EXPECT_EQ (closes, 4);
    EXPECT_EQ (used.size(), 1);

    panel.onUseExample = nullptr;
    panel.onClose = nullptr;
    click ({100.0f, 300.0f});
    click ({300.0f, 20.0f});
    EXPECT_EQ (closes, 4) << "unset callbacks do nothing";
}

TEST_F (NotationPanelTest, RepaintsOnlyWhenTheHoveredRowOrCloseButtonChanges)
{
    auto& repaints = countRepaints (panel);
    panel.mouseMove (mouseAt (panel, {100.0f, 296.0f}));
    EXPECT_EQ (panel.hoveredRow, 13);
    EXPECT_EQ (repaints.count, 1);

    panel.mouseMove (mouseAt (panel, {300.0f, 310.0f}));
    EXPECT_EQ (repaints.count, 1) << "within the same row";

    panel.mouseMove (mouseAt (panel, {1150.0f, 18.0f}));
    EXPECT_EQ (repaints.count, 2);
    EXPECT_EQ (panel.hoveredRow, -1);
    EXPECT_TRUE (panel.closeHovered);

    panel.mouseExit (mouseAt (panel, {1300.0f, 18.0f}));
    EXPECT_FALSE (panel.closeHovered);
    EXPECT_EQ (repaints.count, 3);
}

TEST_F (NotationPanelTest, DrawsThePanelRowsHoverAndTheExampleLine)
{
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
    for (int x = 14; x < 124; ++x)
        for (int y = 34; y < 600; ++y)
            amber += coloursNear (image.getPixelAt (x, y), Palette::amber, 30) ? 1 : 0;
    EXPECT_GT (amber, 200) << "the syntax column";
    EXPECT_FALSE (inkColumns (image, {14, 700 - 26, 600, 18}, Palette::panel).isEmpty());
    EXPECT_TRUE (inkColumns (image, {14, 700 - 26, 600, 18}, Palette::panel).getStart() < 20);

    panel.mouseExit (mouseAt (panel, {0.0f, 0.0f}));
    EXPECT_TRUE (inkColumns (render (panel, Palette::background), {14, 700 - 26, 600, 18}, Palette::panel).isEmpty())
        << "no example without a hovered row";
}
} // namespace
