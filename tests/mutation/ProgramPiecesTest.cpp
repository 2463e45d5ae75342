/*
 * Tests how a program's text splits into definitions and a main pattern, and which pieces are
 * offered for mutation. It also tests how a new main pattern is written back so that comments,
 * definitions and line breaks stay where they were.
 */
#include "mutation/MutateProgram.h"

#include <gtest/gtest.h>

using namespace quillmere;

TEST (ProgramPieces, MainPatternIsTheCodeOfEveryLineThatIsNoDefinitionAndNotOnlyAComment)
{
    // The body joins the code of each main line with single blanks, dropping comments,
    // definitions, blank lines and CRs. Only a program of one plain line comes back byte for byte,
    // outer blanks included.
    const struct
    {
        const char* program;
        const char* body;
    } cases[] = {
        { " bd  sn ", " bd  sn " },      // one line without comment or definition: byte for byte
        { "bd sn\n  hh", "bd sn hh" },
        { "a = x ~ x ~\nb x", "b x" },
        { "// intro\nx x // kick\ny y\n// end", "x x y y" },
        { "riff = c3\n\n  bd riff  \n", "bd riff" },
        { "x // y", "x" },
        { "// only\n// comments", "" },
        { "a = x\nb = y", "" },
        { "x x\r\n// c\r\ny\r\n", "x x y" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (splitProgram (c.program).body, c.body) << c.program;
}

TEST (ProgramPieces, DefinitionValuesComeFirstThenTheMainPattern)
{
    // The input holds a comment, a definition, a protected definition, an empty definition and a
    // main line. The protected and the empty ones offer nothing, which leaves riff's value
    // followed by the main line.
    const auto pieces = mutablePieces ("// bass\nriff = c3 e3\nchords = c3'maj\na =   \nbd riff", { "chords" });
    ASSERT_EQ (pieces.size(), 2u);
    EXPECT_EQ (pieces[0].text, "c3 e3");
    EXPECT_EQ (pieces[0].name, "riff");
    // start and end are byte offsets into the program. The comment line and its newline take 8
    // bytes and "riff = " takes 7 more, so the value starts at 15 and its five bytes end at 20.
    EXPECT_EQ (pieces[0].start, 15u);
    EXPECT_EQ (pieces[0].end, 20u);
    EXPECT_FALSE (pieces[0].isMain);
    EXPECT_EQ (pieces[1].text, "bd riff");
    EXPECT_TRUE (pieces[1].isMain);
    EXPECT_EQ (pieces[1].name, "");
}

TEST (ProgramPieces, ADefinitionOffersItsValueUpToItsCommentBlanksIncluded)
{
    // The value runs from after "a = " up to the comment and keeps its two trailing blanks, giving
    // offsets 4 to 9.
    const auto pieces = mutablePieces ("a = x x  // c", {});
    ASSERT_EQ (pieces.size(), 1u);
    EXPECT_EQ (pieces[0].text, "x x  ");
    EXPECT_EQ (pieces[0].start, 4u);
    EXPECT_EQ (pieces[0].end, 9u);
}

TEST (ProgramPieces, ProtectedNamesMatchExactly)
{
    const auto pieces = mutablePieces ("chord = x\nchords = y\nz", { "chords" });
    ASSERT_EQ (pieces.size(), 2u);
    EXPECT_EQ (pieces[0].name, "chord");
    EXPECT_TRUE (pieces[1].isMain);
    // A program of only comments, or whose only definition is protected, yields no piece at all,
    // not even an empty main one.
    EXPECT_TRUE (mutablePieces ("// just a note\n", { "chords" }).empty());
    EXPECT_TRUE (mutablePieces ("chords = c3'maj", { "chords" }).empty());
}

TEST (ProgramPieces, ANewMainPatternTakesTheFirstMainLineAndEveryOtherLineStays)
{
    // Only the first main line takes the new pattern. Later main lines lose their code but keep
    // their indentation, comment and line ending, and comments and definitions stay untouched. A
    // program with no code at all gets the pattern on its first line.
    const struct
    {
        const char* program;
        const char* result;
    } cases[] = {
        { "a = x ~ x ~\nb x", "a = x ~ x ~\nNEW" },
        { "a = x\nb x\n", "a = x\nNEW\n" },
        { "// my beat\nx ~ x ~\n// fill ideas", "// my beat\nNEW\n// fill ideas" },
        { "x x // kick\ny y // snare", "NEW // kick\n// snare" },
        { "a = x\nb x\nc c", "a = x\nNEW\n" },
        { "x\n  y // s\nz\n", "NEW\n  // s\n\n" },
        { "  x x  // k\r\n  y\r\n// z", "  NEW  // k\r\n\r\n// z" },
        { "x\n// between\ny\na = x", "NEW\n// between\n\na = x" },
        { "x // k\ny\nz", "NEW // k\n\n" },
        { "[x // k\n~\n]", "NEW // k\n\n" },
        { "\n\n", "NEW\n\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (withMainPattern (c.program, splitProgram (c.program), "NEW"), c.result) << c.program;
}

// Each step goes back on the line it came from: a changed step on the line of the step it
// replaced, an added one on the line of the step before it.
TEST (ProgramPieces, ANewMainPatternKeepsTheLinesOfItsSteps)
{
    // Each line keeps as many steps as it had, so a rotation leaves the counts per line unchanged.
    // A group opened on one line and closed on a later one counts as a step of the opening line
    // and prints whole there.
    const struct
    {
        const char* program;
        const char* pattern;
        const char* result;
    } cases[] = {
        { "// head\nbd ~ sn ~\nhh hh\n// tail\nsn", "bd ~ sn ~ hh hh [~ sn sn]",
          "// head\nbd ~ sn ~\nhh hh\n// tail\n[~ sn sn]" },
        { "bd ~ // kick\n// between\nsn ~ // snare", "bd ~ sn sn", "bd ~ // kick\n// between\nsn sn // snare" },
        { "bd ~\nsn ~", "bd ~ ~ sn ~", "bd ~ ~\nsn ~" },           // added after the first line's last step
        { "a\nb", "a x b", "a x\nb" },                             // added at a line's end, not the next one's start
        { "a\nb", "x a b", "x a\nb" },                             // added before everything
        { "a b\nc d", "a c b d", "a c\nb d" },                     // swapped across lines
        { "a b c\nd e", "b c d e a", "b c d\ne a" },               // rotated: each line keeps its count
        { "a b\nc d", "a b a b", "a b\na b" },                     // answered
        { "a b\nc d", "a b x c d*2", "a b x\nc d*2" },             // added and changed
        { "[bd\nsn] hh\ncp", "[bd sn] hh*2 cp", "[bd sn]\nhh*2\ncp" }, // brackets over lines close on the first
        { "  bd ~ // k\r\n  sn ~\r\n", "bd ~ sn sn", "  bd ~ // k\r\n  sn sn\r\n" },
        { "riff = c3\nbd riff\n\n  sn\n", "bd riff [sn sn]", "riff = c3\nbd riff\n\n  [sn sn]\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (withMainPattern (c.program, splitProgram (c.program), c.pattern), c.result) << c.program;
}
