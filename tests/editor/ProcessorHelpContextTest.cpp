/*
 * Checks that the language help, bound through ProcessorHelpContext to a live processor and a
 * pattern editor, explains words and offers completions from the processor's current state. Each
 * test sets a pattern or key parameters, runs process so the processor takes them up, then
 * compares explainWord and completionsFor output with exact strings.
 */
#include "editor/ProcessorHelpContext.h"
#include "editor/LanguageHelp.h"
#include "processor/ProcessorFixture.h"

namespace ostinel::test
{
namespace
{
// The language help bound to a real processor and a pattern editor, as the editor window binds it.
class ProcessorHelpContextTest : public ProcessorFixture
{
public:
    PatternEditor patternEditor;
    // Declared after patternEditor, so it binds to an editor that already exists.
    ProcessorHelpContext context{*processor, patternEditor};
};

TEST_F (ProcessorHelpContextTest, DescribesWordsWithTheNotesTheyPlayNow)
{
    patternEditor.setText ("riff = c3 d3 e3 g3 // the hook\nriff bd");
    // Processing is what makes the editor's text and the key take effect before words are
    // explained.
    process();

    EXPECT_EQ (explainWord ("bd", context), "bd: a kick on C1, never transposed");
    EXPECT_EQ (explainWord ("riff", context), "riff: your own pattern, c3 d3 e3 g3");
    EXPECT_EQ (explainWord ("2", context), "2: degree 2, which is E3 here, counted from C3 major");
    EXPECT_EQ (explainWord ("c3'maj", context), "c3'maj: a chord, C3 E3 G3");
    EXPECT_EQ (explainWord ("zz", context), "zz: a hit on the key, C3");

    const auto e = completionsFor ("e", context);
    ASSERT_EQ (e.size(), 6u);
    EXPECT_EQ (e[1].description, "the note E1");

    const auto drop = completionsFor ("c3'maj7'drop2", context);
    ASSERT_EQ (drop.size(), 2u); // drop2 and drop24
    EXPECT_EQ (drop[0].description, "drop 2: G2 C3 E3 B3");
}

TEST_F (ProcessorHelpContextTest, FollowsTheKeySettings)
{
    // Root 2 and octave 4 give D4 as the key note, as the expected strings below show.
    setParameter ("root", 2.0f);
    setParameter ("octave", 4.0f);
    process();

    EXPECT_EQ (explainWord ("0", context), "0: degree 0, which is D4 here, counted from D4 major");
    EXPECT_EQ (explainWord ("zz", context), "zz: a hit on the key, D4");
}

TEST_F (ProcessorHelpContextTest, NamesTheChordUnderTheDegree)
{
    // Sets the pattern on the processor rather than the editor. The degree is then explained
    // against the Am chord under it, not against the key.
    processor->setPattern ("chords = a2'm\n0 2");
    process();

    EXPECT_EQ (explainWord ("2", context).toStdString(), "2: degree 2, which is C3 here, counted from the Am under it");
}
} // namespace
} // namespace ostinel::test
