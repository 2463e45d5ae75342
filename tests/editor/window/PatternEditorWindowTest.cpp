// Focus, keys and popups of the pattern editor in a real window on the desktop, with the language
// help bound to a processor as the editor window binds it.

#include "editor/LanguageHelp.h"
#include "editor/MonospacedFont.h"
#include "editor/Palette.h"
#include "editor/PatternEditor.h"
#include "editor/ProcessorHelpContext.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostinel::test
{
namespace
{
class PatternEditorWindowTest : public ::testing::Test
{
public:
    PatternEditorWindowTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        patternEditor.suggest = [this] (const juce::String& word, WordPlace place)
        { return completionsFor (word, context, place); };
        patternEditor.describeWord = [this] (const juce::String& word) { return explainWord (word, context); };
        patternEditor.isCompleteWord = [this] (const juce::String& word)
        { return readsAsCompleteWord (word, context); };
        patternEditor.setSize (640, 220);
        window.setContentNonOwned (&patternEditor, true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
    }

    ~PatternEditorWindowTest() override
    {
        window.clearContentComponent();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void SetUp() override { focusEditor(); }

    void focusEditor()
    {
        // The window has to be mapped before X lets it take the focus.
        for (int attempt = 0; attempt < 200 && ! patternEditor.hasEditorFocus(); ++attempt)
        {
            patternEditor.editor->grabKeyboardFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        ASSERT_TRUE (patternEditor.hasEditorFocus());
    }

    bool press (const juce::KeyPress& key) { return window.getPeer()->handleKeyPress (key); }
    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        return press (juce::KeyPress (keyCode, modifiers, 0));
    }

    // Types the text key by key and lets the editor's tick run once.
    void type (const juce::String& text)
    {
        for (const auto c : text)
            press (juce::KeyPress (static_cast<int> (c), {}, c));
        patternEditor.timerCallback();
    }

    int caret() const { return patternEditor.editor->getCaretPos().getPosition(); }

    void click (juce::Point<int> inWindow) { clickInWindow (*window.getPeer(), inWindow); }

    juce::Point<int> inWindow (juce::Component& component, juce::Point<int> point)
    {
        return window.getLocalPoint (&component, point);
    }

    std::vector<juce::String> rowWords() const
    {
        std::vector<juce::String> words;
        for (const auto& row : patternEditor.completion->rows)
            words.push_back (row.word);
        return words;
    }

    juce::Image picture() { return patternEditor.createComponentSnapshot (patternEditor.getLocalBounds()); }

    QuillmereLookAndFeel lookAndFeel;
    OstinelProcessor processor;
    PatternEditor patternEditor;
    ProcessorHelpContext context{processor, patternEditor};
    juce::DocumentWindow window{"Pattern editor", Palette::background, 0};
};

TEST_F (PatternEditorWindowTest, FirstEscapeClosesThePopupAndTheSecondLeavesTheEditor)
{
    type ("k");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    EXPECT_EQ (rowWords(), std::vector<juce::String>{"kick"}); // k itself is what was typed

    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (patternEditor.completion->isVisible());
    EXPECT_TRUE (patternEditor.hasEditorFocus());

    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (patternEditor.hasEditorFocus());
    EXPECT_EQ (patternEditor.getText(), "k");

    // Without the focus, an edit offers nothing.
    patternEditor.document.insertText (1, " o");
    patternEditor.editor->moveCaretToEnd (false);
    patternEditor.timerCallback();
    EXPECT_FALSE (patternEditor.completion->isVisible());
}

TEST_F (PatternEditorWindowTest, ReturnOrTabTakesTheSelectedCompletion)
{
    type ("o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    EXPECT_EQ (rowWords(), (std::vector<juce::String>{"off(", "oh", "open"}));
    saveSnapshot (picture(), "window-completion");

    press (juce::KeyPress::downKey);
    EXPECT_EQ (patternEditor.completion->selected, 1);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (patternEditor.getText(), "oh");
    EXPECT_EQ (caret(), 2);
    EXPECT_FALSE (patternEditor.completion->isVisible());

    type (" c3'm");
    ASSERT_EQ (rowWords().size(), 8u);
    EXPECT_EQ (rowWords().front(), "c3'maj");
    press (juce::KeyPress::upKey); // wraps round to the last row
    EXPECT_EQ (patternEditor.completion->selected, 7);
    press (juce::KeyPress::tabKey);
    EXPECT_EQ (patternEditor.getText(), "oh c3'm7b5");
    EXPECT_EQ (caret(), patternEditor.getText().length());

    // The accepted word is an edit like any other: the next tick reports it.
    int changes = 0;
    patternEditor.onChange = [&] { ++changes; };
    patternEditor.timerCallback();
    EXPECT_EQ (changes, 1);
}

// Return keeps a word that is complete as typed and starts the new line; a word still being
// typed takes the first row; a row picked with the arrows is taken either way.
TEST_F (PatternEditorWindowTest, ReturnAfterACompleteWordStartsANewLine)
{
    const struct
    {
        const char* typed;
        int downs; // presses of Down before Return
        const char* firstLine;
        int lines;
    } cases[] = {
        {"e3'm", 0, "e3'm", 2},     // minor, not the first row's major
        {"cr", 0, "cr", 2},         // a drum word that starts crash
        {"c3'maj", 0, "c3'maj", 2}, // a chord that starts maj7 and maj9
        {"ev", 0, "every(", 1},     // no word yet: the first row
        {"e3'm", 1, "e3'M", 1},     // picked with the arrows
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        patternEditor.setText ({});
        type (c.typed);
        ASSERT_TRUE (patternEditor.completion->isVisible()) << "the list shows what the word could become";
        for (int i = 0; i < c.downs; ++i)
            press (juce::KeyPress::downKey);
        EXPECT_TRUE (press (juce::KeyPress::returnKey));
        EXPECT_EQ (patternEditor.document.getLine (0).trimEnd(), juce::String (c.firstLine));
        EXPECT_EQ (patternEditor.document.getNumLines(), c.lines);
        EXPECT_FALSE (patternEditor.completion->isVisible());
    }
}

// After a mark the list offers only what the notation reads there: after '%' the arpeggio's
// modes, after a mark that takes a number nothing. Return then starts a new line where nothing
// is offered, and after a mode as typed.
TEST_F (PatternEditorWindowTest, AfterAMarkTheListOffersOnlyWhatCanStandThere)
{
    using Words = std::vector<juce::String>;
    const Words wordsForO{"off(", "oh", "open"};
    const struct
    {
        const char* typed;
        Words rows;
        const char* afterReturn; // the text after Return; nullptr for the typed text on a line of its own
        bool compiles;           // the text after Return
    } cases[] = {
        {"c3'maj7%", {}, nullptr, true},
        {"c3'maj7%r", {}, nullptr, true},
        {"c3'maj7%u", {"ud"}, nullptr, true}, // up as typed, not up and down
        {"c3'maj7%ud8", {}, nullptr, true},
        {"[c3, e3, g3]%d", {}, nullptr, true},
        {"bd*", {}, nullptr, false},
        {"bd*2", {}, nullptr, true},
        {"bd*r", {}, nullptr, false},
        {"bd/r", {}, nullptr, false},
        {"bd:r", {}, nullptr, false},
        {"bd@r", {}, nullptr, false},
        {"bd(r", {}, nullptr, false},
        {"bd(3,r", {}, nullptr, false},
        {"bd(3, 8, r", {}, nullptr, false},
        // Where a word can stand, the words as anywhere else, and Return takes the first.
        {"c3 r", {"rev(", "ramp(", "rim", "rs", "rd", "ride"}, "c3 rev(", false},
        {"o", wordsForO, "off(", false},
        {"bd^o", wordsForO, "bd^off(", false},
        {"bd(3,8)o", wordsForO, "bd(3,8)off(", false},
        {"rev(o", wordsForO, "rev(off(", false},
        {"every(4, rev, o", wordsForO, "every(4, rev, off(", false},
        {"off(0.25, r", {"rev(", "ramp(", "rim", "rs", "rd", "ride"}, "off(0.25, rev(", false},
        // A change argument takes rev, invert or palindrome, written without a '('.
        {"every(4, r", {"rev"}, "every(4, rev", false},
        {"every(4,p", {"palindrome"}, "every(4,palindrome", false},
        {"chunk(4, i", {"invert"}, "chunk(4, invert", false},
        {"every(4, o", {}, nullptr, false},
        {"every(4, s", {}, nullptr, false},
        {"c3'maj7%u o", wordsForO, "c3'maj7%u off(", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        patternEditor.setText ({});
        type (c.typed);
        EXPECT_EQ (patternEditor.completion->isVisible(), ! c.rows.empty());
        if (patternEditor.completion->isVisible())
            EXPECT_EQ (rowWords(), c.rows);

        EXPECT_TRUE (press (juce::KeyPress::returnKey));
        const auto expected = c.afterReturn == nullptr ? juce::String (c.typed) + "\r\n" : juce::String (c.afterReturn);
        EXPECT_EQ (patternEditor.getText(), expected);
        EXPECT_EQ (caret(), expected.length());
        EXPECT_EQ (processor.compileText (patternEditor.getText()).ok, c.compiles)
            << processor.compileText (patternEditor.getText()).message;
        EXPECT_FALSE (patternEditor.completion->isVisible());
    }

    // Tab, or a row picked with the arrows, still takes a mode the list offers.
    patternEditor.setText ({});
    type ("c3'maj7%u");
    press (juce::KeyPress::tabKey);
    EXPECT_EQ (patternEditor.getText(), "c3'maj7%ud");
    patternEditor.setText ({});
    type ("c3'maj7%u");
    press (juce::KeyPress::downKey);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (patternEditor.getText(), "c3'maj7%ud");
}

// The word a row put in is what the user chose: the list does not open again offering the
// longer words it begins, and Return then starts the new line.
TEST_F (PatternEditorWindowTest, AnAcceptedRowLeavesTheListClosed)
{
    type ("b4'");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    const auto words = rowWords();
    const auto minor = std::find (words.begin(), words.end(), "b4'm");
    ASSERT_NE (minor, words.end());
    for (auto row = words.begin(); row != minor; ++row)
        press (juce::KeyPress::downKey);
    press (juce::KeyPress::tabKey);
    ASSERT_EQ (patternEditor.getText(), "b4'm");

    patternEditor.timerCallback();
    EXPECT_FALSE (patternEditor.completion->isVisible()) << rowWords().front();
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (patternEditor.document.getLine (0).trimEnd(), "b4'm");
    EXPECT_EQ (patternEditor.document.getNumLines(), 2);

    // Typing on opens it again.
    patternEditor.setText ("b4'm");
    patternEditor.editor->moveCaretToEnd (false);
    type ("a");
    EXPECT_TRUE (patternEditor.completion->isVisible());
}

TEST_F (PatternEditorWindowTest, ShiftedArrowsMoveTheCaretWhileThePopupShows)
{
    patternEditor.setText ("bd\nsn");
    patternEditor.editor->moveCaretToEnd (false);
    type (" o");
    ASSERT_TRUE (patternEditor.completion->isVisible());

    press (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (patternEditor.completion->selected, 0);
    EXPECT_LT (caret(), 3); // up on the first line, selecting

    // A click takes the row under the mouse.
    patternEditor.editor->moveCaretToEnd (false);
    auto& popup = *patternEditor.completion;
    popup.mouseUp (mouseAt (popup, {40.0f, 2.0f * 24.0f + 5.0f}));
    EXPECT_EQ (patternEditor.getText(), "bd\nsn open");
}

TEST_F (PatternEditorWindowTest, AClickAnywhereOutsideTheListClosesItAndOneOnItTakesTheRow)
{
    type ("o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    const auto list = patternEditor.completion->getBounds();
    const juce::Point<int> elsewhereInTheText (patternEditor.getWidth() - 20, patternEditor.getHeight() - 20);
    ASSERT_FALSE (list.contains (elsewhereInTheText));
    click (inWindow (patternEditor, elsewhereInTheText));
    EXPECT_FALSE (patternEditor.completion->isVisible());
    EXPECT_EQ (patternEditor.getText(), "o");

    // The window's title bar is outside the pattern editor altogether.
    patternEditor.editor->moveCaretToEnd (false);
    type (" o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    click ({window.getWidth() / 2, 8});
    EXPECT_FALSE (patternEditor.completion->isVisible());

    focusEditor();
    patternEditor.editor->moveCaretToEnd (false);
    type (" o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    click (inWindow (*patternEditor.completion, {40, 24 + 12}));
    EXPECT_EQ (patternEditor.getText(), "o o oh");
    EXPECT_FALSE (patternEditor.completion->isVisible());
}

// The two voicings that begin with s are offered each under its own whole word.
TEST_F (PatternEditorWindowTest, VoicingRowsShowTheWordsTheyPutIn)
{
    type ("c3'maj7's");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    EXPECT_EQ (rowWords(), (std::vector<juce::String>{"c3'maj7'spread", "c3'maj7'shell"}));
    const auto& popup = *patternEditor.completion;
    const auto wordFont = monospacedFont (14.0f);
    for (const auto& row : popup.rows)
        EXPECT_LE (wordFont.getStringWidthFloat (row.word), static_cast<float> (popup.wordColumnWidth (wordFont)))
            << row.word;
    saveSnapshot (picture(), "window-completion-voicings");
}

TEST_F (PatternEditorWindowTest, SignatureFollowsTheArgumentUnderTheCaret)
{
    type ("every(");
    ASSERT_TRUE (patternEditor.signature->isVisible());
    EXPECT_EQ (patternEditor.signature->verb, "every");
    EXPECT_EQ (patternEditor.signature->argument, 0);

    type ("4, r");
    EXPECT_EQ (patternEditor.signature->argument, 1);
    ASSERT_TRUE (patternEditor.completion->isVisible());
    EXPECT_EQ (rowWords(), std::vector<juce::String>{"rev"}); // the change alone, no call
    saveSnapshot (picture(), "window-completion-and-signature");

    // The list opens below the caret line; the signature keeps clear of it, so the row that
    // Return takes stays in sight.
    const auto line = patternEditor.editor->getCharacterBounds (patternEditor.editor->getCaretPos())
                          .translated (patternEditor.editor->getX(), patternEditor.editor->getY());
    EXPECT_EQ (patternEditor.completion->getY(), line.getBottom() + 4);
    EXPECT_FALSE (patternEditor.signature->getBounds().intersects (patternEditor.completion->getBounds()));

    press (juce::KeyPress::escapeKey);
    type ("ev, [c3");
    EXPECT_FALSE (patternEditor.signature->isVisible());
    saveSnapshot (picture(), "window-no-signature-inside-a-group");

    type ("]");
    EXPECT_TRUE (patternEditor.signature->isVisible());
    EXPECT_EQ (patternEditor.signature->argument, 2);
    saveSnapshot (picture(), "window-signature");
}

TEST_F (PatternEditorWindowTest, PopupsOpenAboveTheCaretNearTheBottomAndStayInside)
{
    patternEditor.setText ("bd\nbd\nbd\nbd\nbd\nbd\nbd\n");
    patternEditor.editor->moveCaretToEnd (false);
    type ("o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    const auto line = patternEditor.editor->getCharacterBounds (patternEditor.editor->getCaretPos())
                          .translated (patternEditor.editor->getX(), patternEditor.editor->getY());
    EXPECT_EQ (patternEditor.completion->getBottom(), line.getY() - 4);
    EXPECT_EQ (patternEditor.completion->getHeight(), 3 * 24);
    saveSnapshot (picture(), "window-completion-above");

    patternEditor.setSize (300, 90);
    patternEditor.setText ("x\n");
    patternEditor.editor->moveCaretToEnd (false);
    type ("o");
    ASSERT_TRUE (patternEditor.completion->isVisible());
    EXPECT_EQ (patternEditor.completion->getY(), 0);
    EXPECT_EQ (patternEditor.completion->getX(), 0); // 320 wide in a 300 wide editor
}

// A list taller than the pattern editor keeps within it, in whole rows, and scrolls to the rest:
// at the window's first size (162 high) as in a single row's height, no row is out of reach.
TEST_F (PatternEditorWindowTest, AListTallerThanTheEditorScrollsToEveryRow)
{
    for (const int height : {162, 100, 30})
    {
        SCOPED_TRACE (height);
        patternEditor.setSize (992, height);
        patternEditor.setText ({});
        type ("c");
        auto& popup = *patternEditor.completion;
        ASSERT_TRUE (popup.isVisible());
        ASSERT_EQ (rowWords().size(), 8u);
        EXPECT_EQ (rowWords().back(), "crash");
        EXPECT_GE (popup.getY(), 0);
        EXPECT_LE (popup.getBottom(), height);
        EXPECT_EQ (popup.getHeight(), juce::jmin (8, height / 24) * 24);

        for (int row = 1; row < 8; ++row)
        {
            press (juce::KeyPress::downKey);
            EXPECT_LE (popup.firstShown, popup.selected);
            EXPECT_LT (popup.selected, popup.firstShown + popup.getHeight() / 24) << "the selected row is in sight";
        }
        if (height == 162)
            saveSnapshot (picture(), "window-completion-scrolled");
        press (juce::KeyPress::returnKey);
        EXPECT_EQ (patternEditor.getText(), "crash");
    }

    // The wheel scrolls too, and a click takes the row drawn under it.
    patternEditor.setSize (992, 162);
    patternEditor.setText ({});
    type ("c");
    auto& popup = *patternEditor.completion;
    popup.mouseWheelMove (mouseAt (popup, {40.0f, 12.0f}), juce::MouseWheelDetails{0.0f, -1.0f, false, false, false});
    EXPECT_EQ (popup.firstShown, 1);
    const auto second = rowWords()[1];
    popup.mouseUp (mouseAt (popup, {40.0f, 12.0f}));
    EXPECT_EQ (patternEditor.getText(), second);
}

TEST_F (PatternEditorWindowTest, ShowsTheErrorAndThePendingSwitchOverTheText)
{
    const auto text = juce::String::fromUTF8 ("// caf\xc3\xa9 riff\nriff = bd [sn hh\nevery(4, rev, riff) ~ c3'maj7");
    patternEditor.setText (text);
    patternEditor.setDefinedNames ({"riff"});
    patternEditor.setError (static_cast<int> (text.substring (0, text.indexOfChar ('[')).getNumBytesAsUTF8()), "x");
    patternEditor.setPending (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (patternEditor.errorPosition, text.indexOfChar ('['));
    EXPECT_GT (patternEditor.getIndexOfChildComponent (patternEditor.overlay.get()),
               patternEditor.getIndexOfChildComponent (patternEditor.editor.get()));
    saveSnapshot (picture(), "window-colours-underline-pending");
}

TEST_F (PatternEditorWindowTest, FocusedEditorIsOutlined)
{
    patternEditor.setText ("bd sn");
    const auto edge = [this] { return picture().getPixelAt (0, patternEditor.getHeight() / 2); };
    const auto focused = edge();
    press (juce::KeyPress::escapeKey);
    ASSERT_FALSE (patternEditor.hasEditorFocus());
    EXPECT_TRUE (coloursNear (edge(), Palette::panel, 2));
    EXPECT_FALSE (coloursNear (focused, Palette::panel, 8));
}
} // namespace
} // namespace ostinel::test
