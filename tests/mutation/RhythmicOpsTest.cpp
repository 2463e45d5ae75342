/*
 * Runs each rhythmic operation on one step of a freshly read token tree with scripted draws. Each
 * case checks the printed tree, whether a change was reported and how many draws were made. The
 * file also tests the word picker and the weighted choice of operation by intent and complexity.
 * ScriptedRng hands out the draws in order, so every random choice in a case is fixed by its list.
 */
#include "mutation/RhythmicOps.h"

#include "mutation/TokenPrinter.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"

#include "ScriptedRng.h"

#include <gtest/gtest.h>

using namespace quillmere;
using ostinel::test::ScriptedRng;

namespace
{

// One expected outcome for a single step. drawsTaken must equal the draws the op actually made, so
// an op that draws more or fewer than scripted fails.
struct OpCase
{
    const char* text;
    size_t step; // index into the steps in reading order
    std::vector<uint32_t> draws;
    const char* result; // printed without tidying
    bool changed;
    size_t drawsTaken;
};

// Applies the op as a rhythm pass does: to one step of a fresh tree, with the tree's hit words.
void expectOp (RhythmicOp op, const std::vector<OpCase>& cases)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("text \"") + c.text + "\", step " + std::to_string (c.step));
        TokenList tree = readTokens (c.text);
        // Words are collected before the op runs, so a word the op adds is not among its own
        // choices.
        const auto words = collectWords (tree);
        const auto steps = collectSteps (tree);
        ASSERT_LT (c.step, steps.size());
        ScriptedRng rng (c.draws);

        const bool changed = applyRhythmicOp (op, steps[c.step], rng, words);

        EXPECT_EQ (printTokens (tree), c.result);
        EXPECT_EQ (changed, c.changed);
        EXPECT_EQ (rng.used, c.drawsTaken);
    }
}

} // namespace

// A hit becomes a rest and keeps its modifier (bd*2 becomes ~*2). A rest takes the nearest plain
// word without a draw. Only when none is found does it draw among the tree's words ("~ [a b]" with
// draw 3 takes b) or, with none, use x. Groups and holds are refused.
TEST (RhythmicOps, FlipTurnsHitsToRestsAndRestsToNearbyWords)
{
    expectOp (RhythmicOp::Flip, {
                                    {"bd sn", 0, {}, "~ sn", true, 0},
                                    {"bd ~", 1, {}, "bd bd", true, 0},
                                    {"~ ~ sn", 0, {}, "sn ~ sn", true, 0},
                                    {"bd*2 ~", 0, {}, "~*2 ~", true, 0},
                                    {"~ [a b]", 0, {3}, "b [a b]", true, 1},
                                    {"~ ~", 0, {}, "x ~", true, 0},
                                    {"[a b] c", 0, {}, "[a b] c", false, 0},
                                    {"bd _", 1, {}, "bd _", false, 0},
                                });
}

TEST (RhythmicOps, SplitFillsAStepWithATemplate)
{
    // The draw picks a template, and the step's modifier moves onto the new group. For a hit, draw
    // 1 gives [bd ~], 4 gives [bd [bd bd]] and 7 gives three hits. A rest gets its own templates:
    // draw 1 turns ~ into [~ ~ sn] with its neighbour's word. A step at depth 2, a hold and a
    // group are refused.
    expectOp (RhythmicOp::Split, {
                                     {"bd*2", 0, {1}, "[bd ~]*2", true, 1},
                                     {"sn ~", 1, {1}, "sn [~ ~ sn]", true, 1},
                                     {"bd", 0, {4}, "[bd [bd bd]]", true, 1},
                                     {"bd", 0, {7}, "[bd bd bd]", true, 1},
                                     {"~ ~ [a]", 0, {7, 0}, "[~ a] ~ [a]", true, 2},
                                     {"[a b]", 1, {0}, "[[a a] b]", true, 1},
                                     {"[[a b]]", 2, {}, "[[a b]]", false, 0},
                                     {"a _", 1, {}, "a _", false, 0},
                                     {"[a b] c", 0, {}, "[a b] c", false, 0},
                                 });
}

TEST (RhythmicOps, DecorateGivesAPlainHitAModifier)
{
    // Only a hit without a modifier is decorated. Draw 3 gives (3,8), 11 gives (3,7) and 0 gives
    // *2.
    expectOp (RhythmicOp::Decorate, {
                                        {"bd", 0, {3}, "bd(3,8)", true, 1},
                                        {"bd sn", 1, {11}, "bd sn(3,7)", true, 1},
                                        {"bd", 0, {0}, "bd*2", true, 1},
                                        {"bd?", 0, {}, "bd?", false, 0},
                                        {"~", 0, {}, "~", false, 0},
                                    });
}

TEST (RhythmicOps, VaryMovesTheFirstCountWithinItsRange)
{
    // One draw moves the first modifier's number one way or the other within a range. *3 becomes
    // *4 or *2, while *4 and *2 can stay as they are and still report a change. A bare ! or ? gets
    // its number written out. (3,8) with draw 2 becomes (2,5), and the unclosed (3,8 with draw 8
    // becomes (5,8,3). Numbers too large to read come back as *4 on either draw. ^, : and no
    // modifier are refused.
    expectOp (RhythmicOp::Vary, {
                                    {"x*3", 0, {1}, "x*4", true, 1},
                                    {"x*3", 0, {0}, "x*2", true, 1},
                                    {"x*4", 0, {1}, "x*4", true, 1},
                                    {"x*2", 0, {0}, "x*2", true, 1},
                                    {"x!", 0, {0}, "x!2", true, 1},
                                    {"x!", 0, {1}, "x!2", true, 1},
                                    {"x!3", 0, {1}, "x!3", true, 1},
                                    {"x@3", 0, {0}, "x@2", true, 1},
                                    {"x@1.5", 0, {1}, "x@2.5", true, 1},
                                    {"x(3,8)", 0, {2}, "x(2,5)", true, 1},
                                    {"x(3,8", 0, {8}, "x(5,8,3)", true, 1},
                                    {"x(3,8)^", 0, {0}, "x(3,8)^", true, 1},
                                    {"x?0.5", 0, {3}, "x?0.85", true, 1},
                                    {"x?", 0, {1}, "x?0.3", true, 1},
                                    {"x?0.5*2", 0, {1}, "x?0.5*3", true, 1},
                                    {"[a b]*3", 0, {1}, "[a b]*4", true, 1},
                                    {"x*99999999999999999999", 0, {0}, "x*4", true, 1},
                                    {"x*2147483647", 0, {1}, "x*4", true, 1},
                                    {"x^", 0, {}, "x^", false, 0},
                                    {"x:2", 0, {}, "x:2", false, 0},
                                    {"x", 0, {}, "x", false, 0},
                                });
}

TEST (RhythmicOps, StripCutsTheLastModifierAndReportsEvenWhenNothingIsCut)
{
    // Cuts only the last modifier: x?0.5*2 keeps ?0.5, x@2! keeps @2, and (3,8) goes whole. A
    // change is reported whenever any modifier is present, even ^ or %ud8, which survive the
    // print. Only a bare step reports false.
    expectOp (RhythmicOp::Strip, {
                                     {"x?0.5*2", 0, {}, "x?0.5", true, 0},
                                     {"x(3,8)", 0, {}, "x", true, 0},
                                     {"x@2!", 0, {}, "x@2", true, 0},
                                     {"x/2", 0, {}, "x", true, 0},
                                     {"x^", 0, {}, "x^", true, 0},
                                     {"c3%ud8", 0, {}, "c3%ud8", true, 0},
                                     {"x", 0, {}, "x", false, 0},
                                 });
}

TEST (RhythmicOps, SwapExchangesWithTheNextStepAndWraps)
{
    // The last step swaps with the first, so the third step of "a b c" gives "c b a". Equal
    // neighbours print the same and report no change, and a lone step is refused.
    expectOp (RhythmicOp::Swap, {
                                    {"a b", 0, {}, "b a", true, 0},
                                    {"a b c", 2, {}, "c b a", true, 0},
                                    {"a a*2", 0, {}, "a*2 a", true, 0},
                                    {"a [b c]", 0, {}, "[b c] a", true, 0},
                                    {"a a", 0, {}, "a a", false, 0},
                                    {"a", 0, {}, "a", false, 0},
                                });
}

TEST (RhythmicOps, AlternateMakesATopLevelWordAlternate)
{
    // A top-level word becomes an alternation of itself and a partner chosen by the draw: bd with
    // draw 1 pairs with [bd bd], and bd*2 with draw 0 pairs with a rest. A rest pairs with its
    // neighbour's word without a draw. Steps inside groups and holds are refused.
    expectOp (RhythmicOp::Alternate, {
                                         {"bd sn", 0, {1}, "<bd [bd bd]> sn", true, 1},
                                         {"bd*2 sn", 0, {0}, "<bd*2 ~> sn", true, 1},
                                         {"bd ~", 1, {}, "bd <~ bd>", true, 0},
                                         {"[a b]", 1, {}, "[a b]", false, 0},
                                         {"a _", 1, {}, "a _", false, 0},
                                     });
}

TEST (RhythmicOps, UnwrapKeepsTheFirstSoundingStepWithBothModifiers)
{
    // A group or alternation gives way to its first sounding step. That step keeps its own
    // modifier and takes the group's after it, so a*2 inside [..]/2 becomes a*2/2. A group of only
    // rests and holds becomes ~. A comma stack, an empty group and a plain word are left alone.
    expectOp (RhythmicOp::Unwrap, {
                                      {"[~ bd sn]*2", 0, {}, "bd*2", true, 0},
                                      {"<a b>!2", 0, {}, "a!2", true, 0},
                                      {"[a*2 b]/2", 0, {}, "a*2/2", true, 0},
                                      {"[~ _]", 0, {}, "~", true, 0},
                                      {"[a, b]", 0, {}, "[a, b]", false, 0},
                                      {"[]", 0, {}, "[]", false, 0},
                                      {"x", 0, {}, "x", false, 0},
                                  });

    // Calls are never drawn as steps, but the op itself unwraps them too.
    TokenList tree = readTokens ("rev(a b) c");
    // The step is built by hand for the first token of the top list, because collectSteps never
    // offers the call token itself. rev(a b) gives way to a.
    ScriptedRng rng ({});
    EXPECT_TRUE (applyRhythmicOp (RhythmicOp::Unwrap, {&tree, 0, 0}, rng, {}));
    EXPECT_EQ (printTokens (tree), "a c");
}

TEST (RhythmicOps, InsertAddsAStepAfterATopLevelStep)
{
    // The draw chooses what follows the step. Draw 1 repeats the step, or for a rest uses a nearby
    // word, x or a second draw among the words. Draw 0 adds a rest. A top list of eight steps is
    // full and refused, as is any step inside a group.
    expectOp (RhythmicOp::Insert, {
                                      {"a b", 0, {1}, "a a b", true, 1},
                                      {"a b", 1, {0}, "a b ~", true, 1},
                                      {"~ ~", 0, {1}, "~ x ~", true, 1},
                                      {"~ [a]", 0, {1, 0}, "~ a [a]", true, 2},
                                      {"a b c d e f g", 6, {0}, "a b c d e f g ~", true, 1},
                                      {"a b c d e f g h", 0, {}, "a b c d e f g h", false, 0},
                                      {"[a b]", 1, {}, "[a b]", false, 0},
                                  });
}

TEST (RhythmicOps, DelayAndAnticipateShiftAHitByHalfAStep)
{
    // Delay puts a rest in front of a hit inside a two-step group that carries the hit's modifier.
    // Anticipate folds a rest and the hit after it into a group followed by a rest. Steps at depth
    // 2 are refused by both. Delay refuses a rest, and Anticipate refuses a hit, a rest with
    // nothing after it and a rest before a group.
    expectOp (RhythmicOp::Delay, {
                                     {"bd*2 sn", 0, {}, "[~ bd]*2 sn", true, 0},
                                     {"[a b]", 1, {}, "[[~ a] b]", true, 0},
                                     {"[[a]]", 2, {}, "[[a]]", false, 0},
                                     {"~", 0, {}, "~", false, 0},
                                 });
    expectOp (RhythmicOp::Anticipate, {
                                          {"~ bd*2", 0, {}, "[~ bd*2] ~", true, 0},
                                          {"[~ a]", 1, {}, "[[~ a] ~]", true, 0},
                                          {"[[~ a]]", 2, {}, "[[~ a]]", false, 0},
                                          {"~ ~", 0, {}, "~ ~", false, 0},
                                          {"bd ~", 1, {}, "bd ~", false, 0},
                                          {"~ [a]", 0, {}, "~ [a]", false, 0},
                                      });
}

TEST (RhythmicOps, FillReplacesTheLastStepOfTheList)
{
    // Whichever top-level step is drawn, the last step of the list is replaced by a fill of the
    // last word heard, or x among rests. Draw 0 gives four hits, 1 gives three and 2 gives a rest
    // then two. A hold is replaced too. A last step that is a group, and a chosen step inside a
    // group, are refused.
    expectOp (RhythmicOp::Fill, {
                                    {"bd ~ sn ~", 0, {1}, "bd ~ sn [sn sn sn]", true, 1},
                                    {"bd sn", 0, {0}, "bd [sn sn sn sn]", true, 1},
                                    {"bd sn*2", 0, {2}, "bd [~ sn sn]", true, 1},
                                    {"~ ~", 0, {2}, "~ [~ x x]", true, 1},
                                    {"[a] ~", 0, {0, 3}, "[a] [a [a a]]", true, 2},
                                    {"a _", 0, {5}, "a [~ [a a a]]", true, 1},
                                    {"bd [sn]", 0, {}, "bd [sn]", false, 0},
                                    {"[a b] c", 1, {}, "[a b] c", false, 0},
                                });
}

TEST (RhythmicOps, GhostAndRollAddQuietOrRepeatedHits)
{
    // Ghost fills a rest with a quiet hit, the draw choosing the form: "bd ~" with draw 0 gives
    // bd?0.3 and with draw 2 gives [~ bd?0.4]. A rest's own modifier is dropped, and hits are
    // refused. Roll repeats a plain hit: draw 2 gives *4 and draw 4 a four-step group. Hits with
    // modifiers and rests are refused.
    expectOp (RhythmicOp::Ghost, {
                                     {"bd ~", 1, {0}, "bd bd?0.3", true, 1},
                                     {"bd ~", 1, {2}, "bd [~ bd?0.4]", true, 1},
                                     {"~ ~", 0, {3}, "[x?0.3 ~] ~", true, 1},
                                     {"~*2 [a]", 0, {0, 1}, "a?0.5 [a]", true, 2},
                                     {"bd", 0, {}, "bd", false, 0},
                                 });
    expectOp (RhythmicOp::Roll, {
                                    {"bd", 0, {2}, "bd*4", true, 1},
                                    {"bd sn", 1, {4}, "bd [sn sn sn sn]", true, 1},
                                    {"bd?", 0, {}, "bd?", false, 0},
                                    {"~", 0, {}, "~", false, 0},
                                });
}

TEST (RhythmicOps, ThinRestsAHitAndSparesLoneOnesTwiceInThree)
{
    // A hit beside another step that is not a rest becomes a bare ~ without a draw, dropping its
    // modifier. A hit with only rests beside it, or alone, draws and is thinned only on draw 3 of
    // the three shown; 4 and 2 spare it.
    expectOp (RhythmicOp::Thin, {
                                    {"a b", 0, {}, "~ b", true, 0},
                                    {"_ a", 1, {}, "_ ~", true, 0},
                                    {"a*2 [b]", 0, {}, "~ [b]", true, 0},
                                    {"~ a ~", 1, {3}, "~ ~ ~", true, 1},
                                    {"~ a ~", 1, {4}, "~ a ~", false, 1},
                                    {"a", 0, {2}, "a", false, 1},
                                    {"~", 0, {}, "~", false, 0},
                                });
}

TEST (RhythmicOps, AnswerCopiesTheFirstHalfThenVariesOneCopiedStep)
{
    // The second half of a top list of four is overwritten by a copy of the first half, then one
    // copied step is varied. "a b c d" with draws 0, 0 gives "a b [a a] b", and with 1, 1 gives "a
    // b a ~". Lists of three or one step, and steps inside groups, are refused.
    expectOp (RhythmicOp::Answer, {
                                      {"a b c d", 0, {1, 1}, "a b a ~", true, 2},
                                      {"a b c d", 3, {0, 0}, "a b [a a] b", true, 2},
                                      {"a*2 b c d", 0, {0, 0}, "a*2 b [a a] b", true, 2},
                                      {"a ~ c d", 0, {1}, "a ~ a a", true, 1},
                                      {"[x] y c d", 0, {0}, "[x] y [x] y", false, 1},
                                      {"a b c", 0, {}, "a b c", false, 0},
                                      {"a", 0, {}, "a", false, 0},
                                      {"[a b]", 1, {}, "[a b]", false, 0},
                                  });
}

TEST (RhythmicOps, RotateMovesATopLevelListByOne)
{
    // Shifts the whole top list by one place, the draw giving the direction: 1 turns "a b c" into
    // "b c a" and 0 into "c a b". Lists of two steps and steps inside groups are refused.
    expectOp (RhythmicOp::Rotate, {
                                      {"a b c", 0, {1}, "b c a", true, 1},
                                      {"a b c", 1, {0}, "c a b", true, 1},
                                      {"a b", 0, {}, "a b", false, 0},
                                      {"[a b c]", 1, {}, "[a b c]", false, 0},
                                  });
}

TEST (RhythmicOps, PickWordLooksLeftThenRightThenDraws)
{
    // Looks left of the index, then right, for a plain word in the same list, passing over rests
    // ("~ ~ b" finds b) but not into groups. Failing that, it draws among the given words modulo
    // their count: draw 9 of one word gives p and draw 5 of three gives r. With no words it gives
    // x without drawing.
    const struct
    {
        const char* text;
        size_t index;
        std::vector<std::string> words;
        std::vector<uint32_t> draws;
        const char* word;
        size_t drawsTaken;
    } cases[] = {
        {"a ~ b", 1, {}, {}, "a", 0},
        {"~ ~ b", 0, {}, {}, "b", 0},
        {"~ [a]", 0, {}, {}, "x", 0},
        {"~ [a]", 0, {"p"}, {9}, "p", 1},
        {"~ [a]", 0, {"p", "q", "r"}, {5}, "r", 1},
    };
    for (const auto& c : cases)
    {
        const TokenList list = readTokens (c.text);
        ScriptedRng rng (c.draws);
        EXPECT_EQ (pickWord (list, c.index, c.words, rng), c.word) << c.text;
        EXPECT_EQ (rng.used, c.drawsTaken) << c.text;
    }
}

TEST (RhythmicOps, ChooseRhythmicOpDrawsOnceByWeight)
{
    // A unit draw of `fraction` of the weight sum.
    const auto at = [] (double fraction) { return static_cast<uint32_t> (fraction * 4294967296.0); };
    // The unit draw, draw / 2^32, falls into one op's share of the row chosen by intent, and
    // complexity rescales the thinning ops against the growing ones. In intent 1, draws up to
    // 0x99999999 give Delay and one more gives Anticipate, so the switch sits at 0.6 of the sum.
    const struct
    {
        int intent;
        int complexity;
        uint32_t draw;
        RhythmicOp op;
    } cases[] = {
        {1, 0, 0, RhythmicOp::Delay},
        {1, 0, 0x99999999u, RhythmicOp::Delay},
        {1, 0, 0x9999999au, RhythmicOp::Anticipate},
        {1, 99, 0xffffffffu, RhythmicOp::Anticipate},
        {2, 0, at (0.79), RhythmicOp::Fill},
        {2, 0, at (0.81), RhythmicOp::Roll},
        {3, 0, at (0.5), RhythmicOp::Ghost},
        {4, 0, at (1.0 / 9 - 0.01), RhythmicOp::Fill},
        {4, 0, at (1.0 / 9 + 0.01), RhythmicOp::Roll},
        // Space halves its thinning ops: Strip 1, Unwrap 1, Thin 4.
        {5, 0, at (0.9 / 6), RhythmicOp::Strip},
        {5, 0, at (1.1 / 6), RhythmicOp::Unwrap},
        {5, 0, at (2.1 / 6), RhythmicOp::Thin},
        {6, 0, 0xffffffffu, RhythmicOp::Answer},
        {7, 0, 0x7fffffffu, RhythmicOp::Swap},
        {7, 0, 0x80000000u, RhythmicOp::Rotate},
        // Surprise me when sparse: 3 4 4 4 1 2 4 1 2 6 4 6 6 6 1 4 1, sum 59.
        {0, 0, at (2.9 / 59), RhythmicOp::Flip},
        {0, 0, at (3.1 / 59), RhythmicOp::Split},
        {0, 0, at (15.5 / 59), RhythmicOp::Strip},
        {0, 0, at (24.5 / 59), RhythmicOp::Insert},
        {0, 0, at (57.9 / 59), RhythmicOp::Answer},
        {0, 0, 0xffffffffu, RhythmicOp::Rotate},
        // When busy only 0 3 4 5 7 14 16 remain: 3 4 6 2 6 6 1, sum 28.
        {0, 16, at (6.9 / 28), RhythmicOp::Vary},
        {0, 16, at (7.1 / 28), RhythmicOp::Strip},
        {0, 40, at (14.9 / 28), RhythmicOp::Swap},
        {0, 16, at (15.1 / 28), RhythmicOp::Unwrap},
        {0, 16, at (26.9 / 28), RhythmicOp::Thin},
        {0, 16, 0xffffffffu, RhythmicOp::Rotate},
        // Half busy: growing ops keep their weight, thinning ones weigh 1.75 times.
        // 3 2 2 4 3.5 2 2 3.5 1 3 2 3 3 3 3.5 2 1, sum 43.5.
        {0, 8, at (14.4 / 43.5), RhythmicOp::Strip},
        {0, 8, at (14.6 / 43.5), RhythmicOp::Swap},
        // Intents out of range read the nearest row instead of outside the table.
        {99, 0, 0, RhythmicOp::Swap},
        {-3, 0, at (2.9 / 59), RhythmicOp::Flip},
    };
    for (const auto& c : cases)
    {
        ScriptedRng rng ({c.draw});
        EXPECT_EQ (static_cast<int> (chooseRhythmicOp (rng, c.complexity, c.intent)), static_cast<int> (c.op))
            << "intent " << c.intent << ", complexity " << c.complexity << ", draw " << c.draw;
        // Every choice takes exactly one draw, whatever the row and complexity.
        EXPECT_EQ (rng.used, 1u);
    }
}
