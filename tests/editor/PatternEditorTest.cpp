/*
 * Tests PatternEditor as a whole: how it reports edits and takes text from outside, which font it
 * uses, how it colours words, where the overlay draws the error underline and the pending note,
 * how completion rows are drawn, and how the word under the mouse is explained. Edits are reported
 * only when timerCallback runs, so the tests call it directly to stand for a tick. Pictures are
 * checked by rendering the editor or its overlay and counting pixels near a colour inside the
 * fixture's character bounds, after settle has let the asynchronous recolouring finish. The last
 * test runs this executable again in a child process with OSTINEL_SNAPSHOT set, because that
 * setting is read only once per process.
 */
#include "EditorFixture.h"
#include "PatternEditorFixture.h"

#include "editor/MonospacedFont.h"
#include "editor/NotationColours.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "language/Compiler.h"

#include <cstdlib>

namespace ostinel::test
{
namespace
{
using PatternEditorTest = PatternEditorFixture;

TEST_F (PatternEditorTest, EditsWithinOneTickAreReportedOnce)
{
    int changes = 0;
    patternEditor.onChange = [&] { ++changes; };

    patternEditor.editor->insertTextAtCaret ("b");
    patternEditor.editor->insertTextAtCaret ("d");
    patternEditor.editor->insertTextAtCaret (" ");
    // Typing alone reports nothing; the three inserts wait together for the next tick.
    EXPECT_EQ (changes, 0);

    patternEditor.timerCallback();
    EXPECT_EQ (changes, 1);
    // A second tick with no new edit reports nothing further.
    patternEditor.timerCallback();
    EXPECT_EQ (changes, 1);

    patternEditor.editor->deleteBackwards (false);
    patternEditor.timerCallback();
    EXPECT_EQ (changes, 2);
    // deleteBackwards(false) removed the trailing blank, which leaves bd.
    EXPECT_EQ (patternEditor.getText(), "bd");
}

TEST_F (PatternEditorTest, TextFromOutsideIsNeverReported)
{
    int changes = 0;
    patternEditor.onChange = [&] { ++changes; };

    patternEditor.setText ("bd sn hh oh");
    patternEditor.editor->moveCaretToEnd (false);
    // The caret was at 11, the end of the longer text, which is past the end of bd. After setText
    // it stands at the new end, 2.
    patternEditor.setText ("bd");
    patternEditor.timerCallback();

    EXPECT_EQ (changes, 0);
    EXPECT_EQ (patternEditor.editor->getCaretPos().getPosition(), 2);
    // Text set from outside shows neither the completion list nor the signature.
    EXPECT_FALSE (patternEditor.completion->isVisible());
    EXPECT_FALSE (patternEditor.signature->isVisible());

    // The text editor's own undo stops at text from outside: stepping back across it is the
    // processor's to do.
    patternEditor.editor->undo();
    // undo has no edit of the editor's own to reverse, so the text stays bd instead of going back
    // to the longer text.
    EXPECT_EQ (patternEditor.getText(), "bd");
}

TEST_F (PatternEditorTest, TheSameTextChangesNothing)
{
    patternEditor.setText ("bd sn");
    patternEditor.editor->moveCaretToEnd (false);
    patternEditor.editor->insertTextAtCaret (" hh");
    patternEditor.editor->selectRegion ({patternEditor.document, 3}, {patternEditor.document, 5});

    // Setting text equal to what the editor already holds keeps the selection at 3..5 and keeps
    // the undo history, so undo still removes the typed " hh".
    patternEditor.setText ("bd sn hh");

    EXPECT_EQ (patternEditor.editor->getSelectionStart().getPosition(), 3);
    EXPECT_EQ (patternEditor.editor->getSelectionEnd().getPosition(), 5);
    patternEditor.editor->undo();
    EXPECT_EQ (patternEditor.getText(), "bd sn");
}

TEST_F (PatternEditorTest, TypesInAMonospacedFaceWhateverTheInterfaceFace)
{
    // The interface's look-and-feel hands its proportional face to every font it resolves.
    QuillmereLookAndFeel lookAndFeel;
    // The default look-and-feel is set only around the inner scope, and it is reset to nullptr
    // before lookAndFeel is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    {
        PatternEditor underInterfaceFace;
        const auto& font = underInterfaceFace.editor->getFont();
        EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans Mono");
        EXPECT_EQ (font.getTypefacePtr()->getName(), "DejaVu Sans Mono");
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
        // Four narrow letters and four wide letters measure the same width, which shows the face
        // is monospaced.
        EXPECT_FLOAT_EQ (font.getStringWidthFloat ("iiii"), font.getStringWidthFloat ("WWWW"));
        // A plain font under the same look-and-feel resolves to another face, so the checks above
        // are not passing merely by default.
        EXPECT_NE (juce::Font (12.0f).getTypefacePtr()->getName(), "DejaVu Sans Mono");
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (PatternEditorTest, ColoursEachWordByHowItIsRead)
{
    patternEditor.setText ("riff = bd c3 every(2, riff)\nriff ~ riff");
    patternEditor.setDefinedNames ({"riff"});
    // The defined names are set after the text, and settle lets the editor rebuild its colours
    // before the snapshot is taken.
    settle();

    const auto image = patternEditor.createComponentSnapshot (patternEditor.getLocalBounds());
    saveSnapshot (image, "pattern-editor-colours");

    const auto colourOf = [] (int type) { return NotationColours::table()[static_cast<size_t> (type)].colour; };
    // A word's area is the union of its first and last character cells, shifted by (6, 4) before
    // it is used in the snapshot.
    const auto word = [this] (int index, int length)
    { return characterBounds (index).getUnion (characterBounds (index + length - 1)).translated (6, 4); };
    // Each entry gives a start index, a length and the expected type: riff at 0, 28 and 35 is a
    // name, bd at 7 a drum, c3 at 10 a note, and every at 13 a verb.
    const std::tuple<int, int, int> tokens[] = {
        {0, 4, NotationTokeniser::name},  {7, 2, NotationTokeniser::drum},  {10, 2, NotationTokeniser::note},
        {13, 5, NotationTokeniser::verb}, {28, 4, NotationTokeniser::name}, {35, 4, NotationTokeniser::name},
    };
    for (const auto& [index, length, type] : tokens)
    {
        // More than 5 pixels in the type's colour and none at all in plain ink show that the word
        // took its own colour.
        EXPECT_GT (countNear (image, word (index, length), colourOf (type)), 5) << index;
        EXPECT_EQ (countNear (image, word (index, length), Palette::ink), 0) << index;
    }
}

TEST_F (PatternEditorTest, DefinedNamesTakeTheirColourWithoutAnEdit)
{
    patternEditor.setText ("hook hook");
    settle();
    const auto violet = NotationColours::table()[NotationTokeniser::name].colour;
    // The second hook covers characters 5 to 8.
    const auto hook = characterBounds (5).getUnion (characterBounds (8)).translated (6, 4);
    // Before setDefinedNames the word shows no violet, even after settling.
    EXPECT_EQ (countNear (patternEditor.createComponentSnapshot (patternEditor.getLocalBounds()), hook, violet), 0);

    patternEditor.setDefinedNames ({"hook"});
    settle();
    // Only setDefinedNames and a settle happen in between, with no edit to the text.
    EXPECT_GT (countNear (patternEditor.createComponentSnapshot (patternEditor.getLocalBounds()), hook, violet), 5);
}

// The compiler reports byte offsets; the underline must land on the character they point at.
TEST_F (PatternEditorTest, UnderlinesTheCharacterAtTheCompilersByteOffset)
{
    // The comment line holds characters outside ASCII, so the compiler's byte offset for ] is
    // larger than its character index.
    const auto text = juce::String::fromUTF8 ("// caf\xc3\xa9 \xc3\xa9t\xc3\xa9\nbd ]sn");
    const auto result = quillmere::compile (text.toStdString(), {});
    ASSERT_FALSE (result.ok);
    const auto bracket = text.indexOfChar (']');
    // The compiler's errorPosition counts the UTF-8 bytes that come before the bracket.
    ASSERT_EQ (result.errorPosition, text.substring (0, bracket).getNumBytesAsUTF8());

    patternEditor.setText (text);
    patternEditor.setError (static_cast<int> (result.errorPosition), juce::String (result.message));
    // setError is given the byte offset and stores the matching character index in errorPosition.
    EXPECT_EQ (patternEditor.errorPosition, bracket);

    settle();
    const auto image = patternEditor.overlay->createComponentSnapshot (patternEditor.overlay->getLocalBounds());
    saveSnapshot (patternEditor.createComponentSnapshot (patternEditor.getLocalBounds()), "pattern-editor-underline");

    const auto r = characterBounds (bracket);
    // Only the overlay is rendered, so the alert-coloured underline is found without the editor's
    // text behind it.
    const auto columns = columnsNear (image, Palette::alert);
    ASSERT_FALSE (columns.isEmpty());
    EXPECT_NEAR (columns.getStart(), r.getX(), 1);
    // A bracket gets its own width only, at least 8 pixels.
    EXPECT_NEAR (columns.getLength(), juce::jmax (8, r.getWidth()), 2);
}

TEST_F (PatternEditorTest, UnderlineCoversTheRestOfTheWordUpTo25Characters)
{
    const juce::String text ("bd ");
    patternEditor.setText (text + juce::String::repeatedString ("x", 40) + "\nsn" + "  hh");
    // Every character cell is taken to have the width of the first one, as in a monospaced font.
    const auto width = characterBounds (0).getWidth();

    // Each case gives a character position and how many characters the underline should cover.
    // That is the rest of the word from there, at most 25, or a single character on a blank. The
    // text is bd, a blank, 40 x's, a line break, sn, two blanks and hh, which puts hh at 48.
    const std::pair<int, int> cases[] = {
        {3, 25}, // the first of 40 word characters
        {38, 5}, // five from the end of the word
        {2, 1},  // a blank
        {0, 2},  // bd stops at the blank
        {46, 1}, // the first of two blanks
        {48, 2}, // hh at the end of the text
    };
    for (const auto& [position, characters] : cases)
    {
        // setError takes a byte offset, so the position is converted first, although every
        // character here is one byte.
        patternEditor.setError (patternEditor.getText().substring (0, position).getNumBytesAsUTF8(), "x");
        const auto image = patternEditor.overlay->createComponentSnapshot (patternEditor.overlay->getLocalBounds());
        // The expected length is the character count times the cell width, but never less than 8
        // pixels.
        EXPECT_NEAR (columnsNear (image, Palette::alert).getLength(), juce::jmax (8, characters * width), 2)
            << position;
    }
}

TEST_F (PatternEditorTest, OverlayDrawsOnlyWhatIsSet)
{
    patternEditor.setText ("bd sn");
    const auto snapshot = [this]
    { return patternEditor.overlay->createComponentSnapshot (patternEditor.overlay->getLocalBounds()); };
    const auto amber = Palette::amber;
    // The pending note is looked for in the right half of the overlay's top 24 rows.
    const auto topRight =
        juce::Rectangle<int> (patternEditor.overlay->getWidth() / 2, 0, patternEditor.overlay->getWidth() / 2, 24);

    // With no error set and nothing pending, the overlay has neither alert nor amber ink.
    EXPECT_TRUE (columnsNear (snapshot(), Palette::alert).isEmpty());
    EXPECT_TRUE (columnsNear (snapshot(), amber).isEmpty());

    patternEditor.setPending (true);
    const auto pending = snapshot();
    EXPECT_GT (countNear (pending, topRight, amber), 5);
    // The left half of the same band stays free of amber.
    EXPECT_EQ (countNear (pending, topRight.withX (0), amber), 0);
    EXPECT_TRUE (columnsNear (pending, Palette::alert).isEmpty());
    settle();
    saveSnapshot (patternEditor.createComponentSnapshot (patternEditor.getLocalBounds()), "pattern-editor-pending");

    patternEditor.setPending (false);
    // An error position of -1 with an empty message clears the error, and with pending false the
    // amber note is gone.
    patternEditor.setError (-1, {});
    EXPECT_TRUE (columnsNear (snapshot(), amber).isEmpty());
}

// A typed change waits for the next cycle, however long the Cycle setting makes it: the note says
// so in the overlay's top right corner, ending 10 px from its edge.
TEST_F (PatternEditorTest, ThePendingNoteSaysTheChangeWaitsForTheNextCycle)
{
    patternEditor.setPending (true);
    const auto overlay = patternEditor.overlay->createComponentSnapshot (patternEditor.overlay->getLocalBounds());
    const auto drawn = columnsNear (overlay, Palette::amber);
    // The expected width is that of the phrase "at the next cycle" in an 11-point default font.
    const auto width = juce::Font (11.0f).getStringWidthFloat ("at the next cycle");
    EXPECT_NEAR (drawn.getEnd(), patternEditor.overlay->getWidth() - 10, 2);
    EXPECT_NEAR (drawn.getLength(), width, 3) << "the ink spans the words, not those of a shorter note";
}

// Each row of the completion list shows the whole word it puts in, with room before its
// description, so that words that begin alike can be told apart.
TEST_F (PatternEditorTest, EachCompletionRowShowsTheWholeWordItPutsIn)
{
    using Rows = std::vector<PatternEditor::Suggestion>;
    // The first row, the selected one, is drawn on another ground; the rest are compared.
    const Rows lists[] = {
        {{"c3'maj7'", ""}, {"c3'maj7'spread", "spread: C2 G3 B3 E4"}, {"c3'maj7'shell", "shell: C3 E3 B3"}},
        {{"c3'maj7'", ""}, {"c3'maj7'drop2", "drop 2: G2 C3 E3 B3"}, {"c3'maj7'drop3", "drop 3: E2 C3 G3 B3"},
         {"c3'maj7'drop24", "drop 2+4: E2 G2 C3 B3"}},
        {{"c#3'maj7'rootless", "rootless: F3 G#3 C4"}, {"c#3'maj7'inv1", "first inversion: F3 G#3 C4 C#4"},
         {"c#3'maj7'inv2", "second inversion: G#3 C4 C#4 F4"}},
        {{"every(", "do something to it every nth cycle"}, {"e1", "the note E1"}, {"e2", "the note E2"}},
    };
    // Completion words are measured in the monospaced 14-point font, and each row's text is
    // expected to start at x 12.
    const auto wordFont = monospacedFont (14.0f);
    const auto rowHeight = PatternEditor::Completion::rowHeight;
    for (const auto& rows : lists)
    {
        auto& popup = *patternEditor.completion;
        popup.rows = rows;
        popup.selected = 0;
        popup.firstShown = 0;
        popup.setSize (PatternEditor::Completion::width, static_cast<int> (rows.size()) * rowHeight);
        const auto image = render (popup);

        float widest = 0.0f;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& word = rows[i].word;
            SCOPED_TRACE (word);
            widest = juce::jmax (widest, wordFont.getStringWidthFloat (word));
            // Rows begin 1 pixel down and repeat every rowHeight. The ground colour is sampled at
            // x 8 inside each row, so the selected row's different ground does not matter.
            const auto top = static_cast<int> (i) * rowHeight + 1;
            const auto backdrop = image.getPixelAt (8, top + 11);
            const auto textEnd = 12 + juce::roundToInt (wordFont.getStringWidthFloat (word));
            // The word's ink must reach to within 3 pixels of its computed end, so the whole word
            // is drawn and not cut short.
            EXPECT_GE (inkColumns (image, {12, top, textEnd - 12, 22}, backdrop).getEnd(), textEnd - 3);
            // A 6-pixel gap just after the word must hold no ink, so the description does not run
            // into the word.
            EXPECT_TRUE (inkColumns (image, {textEnd + 1, top, 6, 22}, backdrop).isEmpty())
                << "the description begins after the word";
        }

        // Each cell clips a row to the width of the widest word, so every pair of rows is compared
        // over the same area.
        const auto cell = [&] (size_t i)
        { return image.getClippedImage ({12, static_cast<int> (i) * rowHeight + 1, juce::roundToInt (widest), 22}); };
        // Row 0 is left out because its ground differs. Every other pair of rows must differ in at
        // least one pixel.
        for (size_t i = 1; i < rows.size(); ++i)
            for (size_t j = i + 1; j < rows.size(); ++j)
            {
                const auto a = cell (i), b = cell (j);
                int differing = 0;
                for (int y = 0; y < a.getHeight(); ++y)
                    for (int x = 0; x < a.getWidth(); ++x)
                        differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
                EXPECT_GT (differing, 0) << rows[i].word << " and " << rows[j].word << " look alike";
            }
    }
}

TEST_F (PatternEditorTest, HoverExplainsTheWholeWordUnderTheMouse)
{
    // The text uses a \r\n line break, so the second line starts at index 17, after both
    // characters.
    patternEditor.setText ("bd c3'maj7 ~ hh\r\nsn b3");
    juce::StringArray asked;
    patternEditor.describeWord = [&] (const juce::String& word)
    {
        asked.add (word);
        return "about " + word;
    };

    auto& editor = *patternEditor.editor;
    const auto hoverAt = [&] (juce::Point<int> point)
    {
        editor.mouseMove (mouseAt (editor, point.toFloat()));
        return editor.getTooltip();
    };
    const auto hover = [&] (int index) { return hoverAt (characterBounds (index).getCentre()); };

    // Every character of c3'maj7, indices 3 to 9, asks about the whole word.
    for (int index = 3; index < 10; ++index)
        EXPECT_EQ (hover (index), "about c3'maj7") << index;
    // The rest sign ~ at 11 and the blank at 12 give no tooltip.
    EXPECT_EQ (hover (11), "");
    EXPECT_EQ (hover (12), "");
    EXPECT_EQ (hover (14), "about hh");

    // The word belongs to the character whose cell holds the mouse; empty space explains nothing.
    const auto firstPixel = [&] (int index) { return characterBounds (index).getPosition(); };
    // A character's last pixel lies one left of the next character's cell, on its own bottom row.
    const auto lastPixel = [&] (int index)
    { return juce::Point<int> (characterBounds (index + 1).getX() - 1, characterBounds (index).getBottom() - 1); };
    const auto line = [&] (int index) { return characterBounds (index).getCentreY(); };
    const auto farRight = editor.getWidth() - 20;
    const struct
    {
        const char* where;
        juce::Point<int> point;
        const char* tooltip;
    } cases[] = {
        {"a word's first character, at its left edge", firstPixel (3), "about c3'maj7"},
        {"a word's last character, at its right edge", lastPixel (9), "about c3'maj7"},
        {"the blank between two words, at its left edge", firstPixel (2), ""},
        {"the blank between two words, at its right edge", lastPixel (2), ""},
        {"just right of a line's end", lastPixel (14) + juce::Point<int> (1, 0), ""},
        {"far right of a line's end", {farRight, line (0)}, ""},
        {"a word on the second line", characterBounds (20).getCentre(), "about b3"},
        {"the second line's first character", firstPixel (17), "about sn"},
        {"far right of the last line's end", {farRight, line (20)}, ""},
        {"just below the last line", {characterBounds (20).getCentreX(), characterBounds (20).getBottom()}, ""},
        {"far below the last line", {characterBounds (20).getCentreX(), editor.getHeight() - 20}, ""},
    };
    for (const auto& c : cases)
    {
        // Hovering bd first gives the editor a tooltip that is not empty, so an empty result shows
        // that the case cleared it.
        hover (0); // a tooltip of its own to replace
        EXPECT_EQ (hoverAt (c.point), juce::String (c.tooltip)) << c.where;
    }

    // With describeWord set to null, a hover must ask nothing at all.
    patternEditor.describeWord = nullptr;
    asked.clear();
    hover (0);
    EXPECT_TRUE (asked.isEmpty());
}
} // namespace
} // namespace ostinel::test

namespace ostinel::test
{
namespace
{
// Snapshot mode is read once per process, so this runs in a second run of this executable with
// the variable set, where nothing has asked for it before (SnapshotMode.OffersCompletions...).
TEST_F (PatternEditorTest, SnapshotModeOffersCompletionsWithoutTheFocus)
{
    // Without the variable the test only skips, so in the normal run it neither passes nor fails
    // on this check.
    if (std::getenv ("OSTINEL_SNAPSHOT") == nullptr)
        GTEST_SKIP() << "runs inside SnapshotMode.OffersCompletionsWithoutTheFocus";
    // The suggester offers the typed word with a 1 added and the typed word itself. Only bd1 is
    // expected to remain, so a suggestion equal to the typed word is left out.
    patternEditor.suggest = [] (const juce::String& word, WordPlace) {
        return std::vector<PatternEditor::Suggestion>{{word + "1", "one"}, {word, "the typed word"}};
    };
    // The editor has no focus here, yet in snapshot mode completions must still appear.
    ASSERT_FALSE (patternEditor.hasEditorFocus());

    // The text goes straight into the document, then a tick runs as it would after typing.
    patternEditor.document.insertText (0, "bd");
    patternEditor.editor->moveCaretToEnd (false);
    patternEditor.timerCallback();

    ASSERT_TRUE (patternEditor.completion->isVisible());
    ASSERT_EQ (patternEditor.completion->rows.size(), 1u);
    EXPECT_EQ (patternEditor.completion->rows[0].word, "bd1");
}

TEST (SnapshotMode, OffersCompletionsWithoutTheFocus)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess run;
    bool started = false;
    {
        // The child process is started inside this scope, while the variable is set.
        const ScopedEnvironment snapshot ("OSTINEL_SNAPSHOT", "1");
        started = run.start (juce::StringArray{self.getFullPathName(),
                                               "--gtest_filter=PatternEditorTest.SnapshotModeOffersCompletionsWithoutTheFocus"});
    }
    ASSERT_TRUE (started);
    // All of the output is read before the exit code is checked, so the child has finished by
    // then, and the output is streamed with any failure.
    const auto output = run.readAllProcessOutput();
    EXPECT_EQ (run.getExitCode(), 0u) << output;
    // A zero exit code alone would also come from a skip, so the output must show the test's OK
    // line.
    EXPECT_TRUE (output.contains ("[       OK ] PatternEditorTest.SnapshotModeOffersCompletionsWithoutTheFocus")) << output;
}
} // namespace
} // namespace ostinel::test
