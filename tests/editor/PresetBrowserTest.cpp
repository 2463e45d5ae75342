/*
 * Tests the preset browser panel by driving its members directly. The fixture sizes the panel as
 * the editor does, records each load and close through its callbacks, and saves user presets into
 * a scratch folder before passing them to refresh. Helpers stand in for the user: they type into
 * the search box, click category buttons with raw mouse events, and read the shown rows back as
 * names. Rendering tests draw the browser over the background colour, save a snapshot, and compare
 * sampled pixels or ink widths with palette colours within a tolerance.
 */
#include "editor/PresetBrowser.h"
#include "editor/MonospacedFont.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "processor/PresetStore.h"
#include "support/ScratchUserData.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// A browser at the size the editor gives it, with user presets saved in a scratch folder.
class PresetBrowserTest : public ::testing::Test
{
protected:
    PresetBrowserTest()
    {
        browser.setLookAndFeel (&look);
        browser.setSize (1196, 522);
        // Each load appends the preset's name, so tests can check both which rows loaded and how
        // many times.
        browser.onLoad = [this] (const Preset& preset) { loaded.add (preset.name); };
        browser.onClose = [this] { ++closes; };
    }

    // Detaches the look in the destructor body, which runs before any member is destroyed, so the
    // browser never outlives the look it points at.
    ~PresetBrowserTest() override { browser.setLookAndFeel (nullptr); }

    // Saves each name and pattern pair, then returns the whole user list read back from the store.
    // That list, in the store's order, is what refresh receives.
    std::vector<Preset> saveUserPresets (std::initializer_list<std::pair<const char*, const char*>> namesAndPatterns)
    {
        for (const auto& [name, pattern] : namesAndPatterns)
        {
            Preset preset;
            preset.name = name;
            preset.pattern = pattern;
            // Streams the name so a failed save reports which preset it was.
            EXPECT_TRUE (saveUserPreset (preset)) << name;
        }
        return loadUserPresets();
    }

    juce::StringArray visibleNames() const
    {
        juce::StringArray names;
        // visible holds indices into presets, not presets, so each index is cast to size_t to pick
        // the entry from the vector.
        for (const auto index : browser.visible)
            names.add (browser.presets[(size_t)index].name);
        return names;
    }

    void search (const juce::String& text)
    {
        // setText with false sends no change notification, so onTextChange is called by hand to
        // run the filter at once.
        browser.search.setText (text, false);
        browser.search.onTextChange();
    }

    void clickCategory (const juce::String& name)
    {
        // categories and categoryButtons are parallel, so the name's index in categories picks its
        // button.
        auto& button = *browser.categoryButtons[browser.categories.indexOf (name)];
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        // The cast calls the handlers through Component's interface. Access is checked against
        // that static type, but virtual dispatch still reaches the button's own overrides, which
        // makes a full click.
        static_cast<juce::Component&> (button).mouseDown (mouseAt (button, centre));
        static_cast<juce::Component&> (button).mouseUp (mouseAt (button, centre));
    }

    // Lets the text box's posted messages (text changed, Escape) arrive.
    static void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    // Declared first, so it is constructed before the look and the browser and destroyed after
    // them.
    ScratchUserData userData;
    QuillmereLookAndFeel look;
    PresetBrowser browser;
    juce::StringArray loaded;
    int closes = 0;
};

TEST_F (PresetBrowserTest, ListsTheBankInOrderAndUserLastOnlyWhenThereAreUserPresets)
{
    EXPECT_EQ (browser.presets.size(), factoryPresets().size());
    EXPECT_EQ (browser.categories.joinIntoString ("|"),
               "All|First steps|Drums|Clave|Bass|Melody|Chords|Colour|Change|Songs|Odd");
    EXPECT_EQ (browser.categoryButtons.size(), browser.categories.size());
    EXPECT_EQ (browser.countText(), juce::String (factoryPresets().size()) + " presets");
    EXPECT_EQ (visibleNames()[0], factoryPresets().front().name);

    // The names go in out of order, so the sorted check below tests the browser's ordering and not
    // the order of the calls.
    browser.refresh (saveUserPresets ({{"zeta", "x ~"}, {"Alpha", "bd sn"}}));
    EXPECT_EQ (browser.categories[browser.categories.size() - 1], "User");
    EXPECT_EQ (browser.categoryButtons.getLast()->getButtonText(), "User");
    clickCategory ("User");
    EXPECT_EQ (visibleNames().joinIntoString ("|"), "Alpha|zeta") << "the user presets, sorted";
    EXPECT_EQ (browser.countText(), "2 presets");

    // A category that disappears falls back to All.
    browser.refresh ({});
    // Index 0 is "All", as the category list checked above shows.
    EXPECT_EQ (browser.selectedCategory, 0);
    EXPECT_EQ (browser.visible.size(), factoryPresets().size());
    EXPECT_TRUE (browser.categoryButtons[0]->getToggleState());
}

TEST_F (PresetBrowserTest, SearchFindsNamePatternAndCategoryWithinTheChosenCategory)
{
    struct Case
    {
        const char* category;
        const char* query;
        const char* expected;
    };
    // Each case clicks its category before searching. The query then applies only within that
    // category.
    for (const auto& c : {Case{"All", "  KICK ", "Whole kit"}, // only in a pattern; case and spaces ignored
                          Case{"Drums", "hats", "Funky drummer hats|Trap hats|Whole kit"},
                          Case{"Colour", "hats", "Breathing hats"}, Case{"All", "no such thing", ""}})
    {
        clickCategory (c.category);
        search (c.query);
        EXPECT_EQ (visibleNames().joinIntoString ("|"), c.expected) << c.category << " / " << c.query;
    }
    // The last case left nothing visible, and zero takes the plural form.
    EXPECT_EQ (browser.countText(), "0 presets");
    clickCategory ("Colour");
    search ("hats");
    // A single match takes the singular "preset".
    EXPECT_EQ (browser.countText(), "1 preset");

    // Every category matches its own name.
    search ("clave");
    // The "clave" query is still in the box when the category switches to All, and Tresillo
    // matches it only through its category's name.
    clickCategory ("All");
    EXPECT_TRUE (visibleNames().contains ("Tresillo"));
}

TEST_F (PresetBrowserTest, EscapeInTheSearchClearsItFirstThenCloses)
{
    clickCategory ("Drums");
    search ("hats");
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);

    // The first Escape is consumed by the text box because it still holds text. The clearing
    // arrives as a posted message, so the test delivers messages before checking.
    EXPECT_TRUE (browser.search.keyPressed (escape));
    deliverMessages();
    EXPECT_TRUE (browser.search.isEmpty());
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (browser.categories[browser.selectedCategory], "Drums") << "the category stays";
    // Nine is the full Drums list once the "hats" filter is gone.
    EXPECT_EQ (browser.visible.size(), 9u);

    // With the box now empty, the same key reaches the close handler.
    browser.search.keyPressed (escape);
    deliverMessages();
    EXPECT_EQ (closes, 1);

    // On the panel itself Escape closes, with or without a handler; other keys pass on.
    EXPECT_TRUE (browser.keyPressed (escape));
    EXPECT_EQ (closes, 2);
    // Escape with Shift held is not treated as a close.
    EXPECT_FALSE (
        browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress ('a')));
    browser.onClose = nullptr;
    // With onClose cleared, Escape is still consumed but nothing is counted.
    EXPECT_TRUE (browser.keyPressed (escape));
    EXPECT_EQ (closes, 2);
}

TEST_F (PresetBrowserTest, AClickLoadsTheRowAndHighlightsEveryPresetOfThatName)
{
    browser.refresh (saveUserPresets ({{"One note", "c3 c3"}}));
    clickCategory ("All");
    search ("one note");
    // The query matches both the factory "One note" and the user's copy of the same name.
    ASSERT_EQ (browser.visible.size(), 2u) << "the factory one and the user's";

    browser.listBoxItemClicked (1, mouseAt (browser, {}));
    // Only two rows are visible, so row 7 is past the end and loads nothing.
    browser.listBoxItemClicked (7, mouseAt (browser, {}));
    EXPECT_EQ (loaded.joinIntoString ("|"), "One note") << "a row past the list does nothing";
    EXPECT_EQ (browser.currentName, "One note");

    const auto image = render (browser, Palette::background);
    saveSnapshot (image, "preset-browser-current");
    const auto listTop = browser.list.getY();
    // The highlight is amber at alpha 46 over the panel colour. Both rows share the current name,
    // so both must show it.
    const auto highlight = over (Palette::amber.withAlpha ((juce::uint8)46), Palette::panel);
    // Rows are 30 px tall. Each sample is 10 px in from the left, at the row's vertical centre:
    // listTop + row * 30 + 15.
    for (const int row : {0, 1})
        EXPECT_TRUE (coloursNear (image.getPixelAt (browser.list.getX() + 10, listTop + row * 30 + 15), highlight, 3))
            << "row " << row;
}

TEST_F (PresetBrowserTest, LaysOutAndDrawsInThePalette)
{
    browser.refresh (saveUserPresets ({{"Mine", "x [x x]\nx"}}));
    clickCategory ("Drums");
    browser.setCurrentName ("Backbeat");

    // The close button is 80×26, with a 14 px right margin and an 8 px bottom margin in a 30 px
    // strip: x = 1102, y = 484.
    EXPECT_EQ (browser.closeButton.getBounds(), juce::Rectangle<int> (1196 - 14 - 80, 522 - 8 - 30, 80, 26));
    // The folder button sits 8 px to the left of the close button.
    EXPECT_EQ (browser.folderButton.getBounds(),
               juce::Rectangle<int> (1196 - 14 - 80 - 8 - 110, 522 - 8 - 30, 110, 26));
    // The save button sits 8 px to the left of the folder button. Here 198 = 80 + 8 + 110, so x =
    // 1196 − 14 − 198 − 8 − 120 = 856.
    EXPECT_EQ (browser.saveButton.getBounds(), juce::Rectangle<int> (1196 - 14 - 198 - 8 - 120, 522 - 8 - 30, 120, 26));
    // Category buttons are 150×26 and step by 30 px, so button 2 starts at y = 34 + 2 × 30 = 94.
    EXPECT_EQ (browser.categoryButtons[0]->getBounds(), juce::Rectangle<int> (14, 34, 150, 26));
    EXPECT_EQ (browser.categoryButtons[2]->getBounds(), juce::Rectangle<int> (14, 94, 150, 26));
    EXPECT_EQ (browser.search.getBounds(), juce::Rectangle<int> (176, 32, 1196 - 14 - 176, 32));
    // The list fills from y 70 down to 6 px above the 34 px button strip: 522 − 8 − 34 − 6 − 70 =
    // 404 px tall.
    EXPECT_EQ (browser.list.getBounds(), juce::Rectangle<int> (176, 70, 1196 - 14 - 176, 522 - 8 - 34 - 6 - 70));

    const auto image = render (browser, Palette::background);
    saveSnapshot (image, "preset-browser");
    // Column 5 lies left of the category buttons, so it shows the bare panel.
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 300), Palette::panel));
    // The chosen category is violet like a chosen menu item, the others field.
    const auto chosen = browser.categoryButtons[2]->getBounds();
    const auto other = browser.categoryButtons[3]->getBounds();
    EXPECT_TRUE (coloursNear (image.getPixelAt (chosen.getX() + 6, chosen.getCentreY()),
                              over (Palette::atAlpha (Palette::violet, 0.35f), Palette::panel), 3));
    EXPECT_TRUE (coloursNear (image.getPixelAt (other.getX() + 6, other.getCentreY()), Palette::field, 3));

    // Small sizes give empty pieces, never negative ones.
    browser.setSize (60, 40);
    EXPECT_GE (browser.list.getWidth(), 0);
    EXPECT_GE (browser.list.getHeight(), 0);
    // At 40 px tall there is no room left for the last category button, so its height collapses to
    // zero.
    EXPECT_EQ (browser.categoryButtons.getLast()->getHeight(), 0);
}

TEST_F (PresetBrowserTest, TheListsScrollBarDrawsInThePalette)
{
    // At 300 px tall the list is shorter than the bank, so the scroll bar must appear.
    browser.setSize (1196, 300);
    auto* bar = &browser.list.getVerticalScrollBar();
    ASSERT_TRUE (bar->isVisible()) << "the bank is longer than the list";

    const auto image = render (browser, Palette::background);
    saveSnapshot (image, "preset-browser-scroll-bar");
    // Converts the bar's bounds into browser coordinates to match the rendered image.
    const auto area = browser.getLocalArea (bar, bar->getLocalBounds());
    int thumb = 0, stock = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto pixel = image.getPixelAt (x, y);
            thumb += coloursNear (pixel, Palette::brightened (Palette::line, 0.3f), 6) ? 1 : 0;
            // A wide tolerance of 30 also catches near shades of the unwanted colour.
            stock += coloursNear (pixel, juce::Colour (0xff42a2c8), 30) ? 1 : 0;
        }
    EXPECT_GT (thumb, 20) << "a thumb in the palette";
    EXPECT_EQ (stock, 0) << "no stock blue";
}

TEST_F (PresetBrowserTest, UserRowsCarryAVioletMark)
{
    browser.refresh (saveUserPresets ({{"Mine", "x [x x]\nx"}}));
    clickCategory ("User");
    const auto image = render (browser, Palette::background);
    saveSnapshot (image, "preset-browser-user");
    const auto row = browser.list.getBounds().withHeight (30);
    int violet = 0;
    // Scans a 46 px band that ends 14 px before the first row's right edge, counting pixels within
    // 40 of violet.
    for (int x = row.getRight() - 60; x < row.getRight() - 14; ++x)
        for (int y = row.getY(); y < row.getBottom(); ++y)
            violet += coloursNear (image.getPixelAt (x, y), Palette::violet, 40) ? 1 : 0;
    EXPECT_GT (violet, 5);
}

// The patterns are drawn in the embedded monospaced face, so that they show on a system without
// font files too (the suite runs this test there as well).
TEST_F (PresetBrowserTest, PatternsDrawInTheEmbeddedMonospacedFace)
{
    clickCategory ("Drums");
    const auto image = render (browser, Palette::background);
    const auto row = browser.list.getBounds().withHeight (30);
    // The pattern column starts 202 px into the row and is 300 px wide, inset 4 px top and bottom.
    const auto pattern = row.withTrimmedLeft (202).withWidth (300).reduced (0, 4);
    // The corner pixel serves as the backdrop that ink is told apart from.
    const auto backdrop = image.getPixelAt (pattern.getX(), pattern.getY());
    const auto& first = browser.presets[(size_t)browser.visible[0]].pattern;
    // The expected width is that of the first visible pattern set in the embedded face at 12 px.
    // The ink span may differ by up to 8 px.
    const auto laidOut = monospacedFont (12.0f).getStringWidthFloat (first);
    EXPECT_NEAR (inkColumns (image, pattern, backdrop).getLength(), laidOut, 8.0) << first;
}
} // namespace
