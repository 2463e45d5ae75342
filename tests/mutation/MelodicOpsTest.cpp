/*
 * Drives applyMelodicOp with a C-major naming of two-character note words. Each case reads its
 * text into a token tree and feeds a ScriptedRng a fixed list of draws. It then compares the
 * printed tree, the changed flag and how many draws were used. Checking the draw count pins down
 * how much of the generator each kind reads, so a change in draw order fails here even when the
 * text still matches.
 */
#include "mutation/MelodicOps.h"

#include "mutation/TokenPrinter.h"
#include "mutation/TokenReader.h"

#include "ScriptedRng.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillmere;
using ostinel::test::ScriptedRng;

namespace
{

// Returned by degreeOfName for any word outside the scale, and compared against by the moveWord
// callback to refuse such words.
constexpr int noPitch = -100000;

// C major by note name: c3 is degree 0, d3 1, b2 -1. Words move between octaves 1 and 4 only,
// so "b4" cannot move up; any other word has no pitch.
int degreeOfName (std::string_view word)
{
    static const std::string letters = "cdefgab";
    // Any digit is accepted, so c5 gets degree 14 even though nameOfDegree cannot spell it back.
    if (word.size() != 2 || letters.find (word[0]) == std::string::npos || word[1] < '0' || word[1] > '9')
        return noPitch;
    // Octave 3 is the zero point: b2 is 6 + 7 * (2 - 3) = -1.
    return static_cast<int> (letters.find (word[0])) + 7 * (word[1] - '3');
}

std::string nameOfDegree (int degree)
{
    // Floor division for negative degrees: -1 gives (6 + 1) / 7 = 1, so octave 2, where -1 / 7
    // would truncate to 0 and leave it in octave 3.
    const int octave = 3 + (degree >= 0 ? degree / 7 : -((6 - degree) / 7));
    // Degrees outside octaves 1 to 4 spell as the empty string, and 14 (c5) is the case the first
    // test checks.
    if (octave < 1 || octave > 4)
        return "";
    // The letter index is the degree less its octave's base: -5 sits in octave 2 with index -5 + 7
    // = 2, giving e2.
    return std::string (1, "cdefgab"[degree - 7 * (octave - 3)]) + char ('0' + octave);
}

MutateOptions inCMajor()
{
    MutateOptions options;
    options.degreeOf = degreeOfName;
    // Composes the two helpers, so a move out of octaves 1 to 4 yields an empty string; the b4
    // cases below show an op then leaves that word as it was.
    options.moveWord = [] (std::string_view word, int steps)
    {
        const int degree = degreeOfName (word);
        return degree == noPitch ? std::string() : nameOfDegree (degree + steps);
    };
    return options;
}

struct MelodyCase
{
    const char* text;
    // Handed to ScriptedRng in order; a case that lists none expects the op to take none.
    std::vector<uint32_t> draws;
    const char* result;
    bool changed;
    // Checked against rng.used, so an op that reads more or fewer draws than listed fails even
    // when its text is right.
    size_t drawsTaken;
};

// Defaults to the C-major callbacks; the last test passes options with one callback removed.
void expectKind (int kind, const std::vector<MelodyCase>& cases, const MutateOptions& options = inCMajor())
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("kind ") + std::to_string (kind) + ", text \"" + c.text + "\"");
        TokenList tree = readTokens (c.text);
        ScriptedRng rng (c.draws);

        const bool changed = applyMelodicOp (kind, tree, rng, options);

        EXPECT_EQ (printTokens (tree), c.result);
        EXPECT_EQ (changed, c.changed);
        EXPECT_EQ (rng.used, c.drawsTaken);
    }
}

} // namespace

TEST (MelodicOps, TheScaleOfTheseTestsSpellsDegreesBack)
{
    EXPECT_EQ (nameOfDegree (0), "c3");
    EXPECT_EQ (nameOfDegree (-1), "b2");
    EXPECT_EQ (nameOfDegree (-5), "e2");
    EXPECT_EQ (nameOfDegree (7), "c4");
    EXPECT_EQ (nameOfDegree (14), "");
    EXPECT_EQ (degreeOfName ("b2"), -1);
}

TEST (MelodicOps, TransposeMovesARunOfPitchedWords)
{
    // In the b4 case four draws are still taken, but b4 moved up lands in octave 5, which has no
    // name, so nothing changes; c3*2 shows the modifier stays on the moved word.
    expectKind (8, {
                       {"c3 e3 g3", {1, 1, 1, 0}, "c3 f3 a3", true, 4},
                       {"c3 e3 g3", {0, 0, 0, 2}, "g2 e3 g3", true, 4},
                       {"c3 bd e3", {1, 0, 1, 1}, "c3 bd g3", true, 4},
                       {"c3*2 ~", {0, 0, 1, 0}, "d3*2 ~", true, 4},
                       {"b4", {0, 0, 1, 0}, "b4", false, 4},
                       {"bd sn", {}, "bd sn", false, 0},
                   });
}

TEST (MelodicOps, InvertMirrorsAroundTheMiddleOfTheRange)
{
    // Degrees mirror as min + max - d: in c3 [d3 g3] the range is 0 to 4, so 0, 1, 4 become 4, 3,
    // 0. A lone note or equal notes mirror onto themselves and report no change.
    expectKind (9, {
                       {"c3 e3 g3", {}, "g3 e3 c3", true, 0},
                       {"c3 [d3 g3]", {}, "g3 [f3 c3]", true, 0},
                       {"c3 c3", {}, "c3 c3", false, 0},
                       {"c3", {}, "c3", false, 0},
                   });
}

TEST (MelodicOps, RetrogradeAndTurnReorderWordsInPlace)
{
    // Only pitched words are reversed through their slots: rests and bd stay put, and c3*2 keeps
    // its *2 while its word becomes e3; a palindrome reports no change.
    expectKind (10, {
                        {"c3 ~ e3 g3", {}, "g3 ~ e3 c3", true, 0},
                        {"c3*2 [e3 bd]", {}, "e3*2 [c3 bd]", true, 0},
                        {"c3 e3 c3", {}, "c3 e3 c3", false, 0},
                        {"c3", {}, "c3", false, 0},
                    });
    // A lone word takes no draw, but c3 c3 still takes its draw before finding that no change
    // results.
    expectKind (11, {
                        {"c3 e3 g3", {0}, "e3 g3 c3", true, 1},
                        {"c3 e3 g3", {1}, "g3 c3 e3", true, 1},
                        {"c3 ~ e3", {7}, "e3 ~ c3", true, 1},
                        {"c3 c3", {0}, "c3 c3", false, 1},
                        {"c3", {}, "c3", false, 0},
                    });
}

TEST (MelodicOps, SequenceRepeatsTheFirstHalfHigherOrLower)
{
    // The first two pitched words are copied over the next two, moved: {1, 0} gives one up (d3
    // e3), {0, 1} two down (a2 b2). Three words take no draw. In the b4 case b4 + 1 has no name,
    // so that word keeps e3 and only g3 becomes d3.
    expectKind (12, {
                        {"c3 d3 e3 f3 g3", {1, 0}, "c3 d3 d3 e3 g3", true, 2},
                        {"c3 d3 e3 f3", {0, 1}, "c3 d3 a2 b2", true, 2},
                        {"c3 d3 d3 e3", {1, 0}, "c3 d3 d3 e3", false, 2},
                        {"b4 c3 e3 g3", {1, 0}, "b4 c3 e3 d3", true, 2},
                        {"c3 d3 e3", {}, "c3 d3 e3", false, 0},
                    });
}

TEST (MelodicOps, SmoothHalvesTheLargestLeap)
{
    // The later note of the widest leap moves back by half the leap, truncated: c3 to c4 is 7, so
    // c4 drops 3 to g3. In c3 e3 c3 the two leaps tie and the first is taken; a leap of 1 halves
    // to 0, so c3 d3 is unchanged.
    expectKind (13, {
                        {"c3 c4", {}, "c3 g3", true, 0},
                        {"g3 c3 d3", {}, "g3 e3 d3", true, 0},
                        {"c3 e3 c3", {}, "c3 d3 c3", true, 0},
                        {"c3 d3", {}, "c3 d3", false, 0},
                        {"c3", {}, "c3", false, 0},
                    });
}

TEST (MelodicOps, OrnamentAddsAPassingNoteInASequenceGroup)
{
    // The note between two words a third apart is grouped with the first, and the group takes over
    // its modifier. c3 c3 e3 takes three draws before landing on the second c3, while c3 c3 gives
    // up after two.
    expectKind (14, {
                        {"c3 e3", {0}, "[c3 d3] e3", true, 1},
                        {"e3*2 c3", {0}, "[e3 d3]*2 c3", true, 1},
                        {"c3 c3 e3", {0, 0, 1}, "c3 [c3 d3] e3", true, 3},
                        {"c3 c3", {0, 1}, "c3 c3", false, 2},
                        {"c3", {0}, "c3", false, 1},
                        {"b4 c5", {0}, "b4 c5", false, 1},
                        {"bd", {}, "bd", false, 0},
                    });
}

TEST (MelodicOps, HarmoniseLayersAThirdOrASixth)
{
    // {0, 1, 1} layers e3 a third above c3, {0, 0, 0} e2 a sixth below, and {1, 1, 0} c3 a third
    // under the second word. A third above b4 has no name, so that case takes all three draws and
    // changes nothing.
    expectKind (15, {
                        {"c3*2", {0, 1, 1}, "[c3, e3]*2", true, 3},
                        {"c3", {0, 0, 0}, "[c3, e2]", true, 3},
                        {"c3 e3", {1, 1, 0}, "c3 [e3, c3]", true, 3},
                        {"b4", {0, 1, 1}, "b4", false, 3},
                        {"bd", {}, "bd", false, 0},
                    });
}

TEST (MelodicOps, NothingChangesWithoutBothCallbacksOrForOtherKinds)
{
    MutateOptions noMove = inCMajor();
    noMove.moveWord = nullptr;
    MutateOptions noDegree = inCMajor();
    noDegree.degreeOf = nullptr;
    // Every melodic kind needs both degreeOf and moveWord; without either it reports no change and
    // takes no draw.
    for (int kind = 8; kind <= 15; ++kind)
    {
        expectKind (kind, {{"c3 e3 g3 a3", {}, "c3 e3 g3 a3", false, 0}}, noMove);
        expectKind (kind, {{"c3 e3 g3 a3", {}, "c3 e3 g3 a3", false, 0}}, noDegree);
    }
    // Kinds outside 8 to 15 leave the tree alone and draw nothing.
    for (int kind : {-1, 0, 7, 16, 99})
        expectKind (kind, {{"c3 e3 g3 a3", {}, "c3 e3 g3 a3", false, 0}});
}
