/*
 * Tests the structural nodes by building trees with the TreeBuilders helpers and comparing
 * renderNode summaries. Each event is written as letter, start and length, and the events are
 * joined by "; ". The cases cover sequence, alternation, stack, choice, speed changes, euclidean
 * rhythms, probability, shape and hit. Separate tests check that nodes only append to an
 * EventList, that random picks repeat for the same cycle and that periods combine as expected.
 * They also check euclideanRhythm with rotation and the floor division helpers from CycleMath.
 */
#include "EventSummary.h"
#include "TreeBuilders.h"

#include "language/CycleMath.h"
#include "language/StructuralNodes.h"

#include <gtest/gtest.h>

using namespace quillmere;
using namespace ostinel::test;

namespace
{
// notation is only a label printed on failure; tree is built by hand to mean the same thing.
struct RenderCase
{
    const char* notation; // what the tree would be written as
    NodePtr tree;
    int64_t cycle;
    const char* events;
};

// Writes 'x' for a hit and '.' for a rest, the form the Euclid cases use.
std::string pattern (const std::vector<bool>& p)
{
    std::string s;
    for (bool b : p)
        s += b ? 'x' : '.';
    return s;
}
} // namespace

TEST (StructuralNodes, RenderWhatTheNotationMeans)
{
    // Shared by the three slow cases, each of which renders a different cycle.
    const NodePtr abcd = seq ({ hit ('a'), hit ('b'), hit ('c'), hit ('d') });

    // Weights 2 and 1 give x two thirds of the cycle. "<a b c>" in cycle -1 plays c because
    // floorMod(-1, 3) is 2. The inner "<b c>" advances only on cycles it plays, giving b in cycle
    // 1 and c in cycle 3. x*1.5 cuts its second event at the cycle's end. "[a b c d]/2" in cycle
    // -1 plays the second half, as cycle 1 does. x/2 plays nothing in cycle 1, because its one
    // event started in cycle 0.
    const RenderCase cases[] = {
        { "x y z", seq ({ hit ('x'), hit ('y'), hit ('z') }), 0, "x 0 0.333333; y 0.333333 0.333333; z 0.666667 0.333333" },
        { "x@2 y", makeSeq ({ { hit ('x'), 2.0 }, { hit ('y'), 1.0 } }), 0, "x 0 0.666667; y 0.666667 0.333333" },
        { "<a b c> cycle 2", alt ({ hit ('a'), hit ('b'), hit ('c') }), 2, "c 0 1" },
        { "<a b c> cycle 3", alt ({ hit ('a'), hit ('b'), hit ('c') }), 3, "a 0 1" },
        { "<a b c> cycle -1", alt ({ hit ('a'), hit ('b'), hit ('c') }), -1, "c 0 1" },
        { "<a <b c>> cycle 1", alt ({ hit ('a'), alt ({ hit ('b'), hit ('c') }) }), 1, "b 0 1" },
        { "<a <b c>> cycle 3", alt ({ hit ('a'), alt ({ hit ('b'), hit ('c') }) }), 3, "c 0 1" },
        { "[a, b]", stack ({ hit ('a'), hit ('b') }), 0, "a 0 1; b 0 1" },
        { "x*3", makeFast (hit ('x'), 3.0), 0, "x 0 0.333333; x 0.333333 0.333333; x 0.666667 0.333333" },
        { "x*1.5", makeFast (hit ('x'), 1.5), 0, "x 0 0.666667; x 0.666667 0.333333" },
        { "[a b]*0.5", makeFast (seq ({ hit ('a'), hit ('b') }), 0.5), 0, "a 0 1" },
        { "x*0", makeFast (hit ('x'), 0.0), 0, "" },
        { "[a b c d]/2 cycle 0", makeSlow (abcd, 2), 0, "a 0 0.5; b 0.5 0.5" },
        { "[a b c d]/2 cycle 1", makeSlow (abcd, 2), 1, "c 0 0.5; d 0.5 0.5" },
        { "[a b c d]/2 cycle -1", makeSlow (abcd, 2), -1, "c 0 0.5; d 0.5 0.5" },
        { "x/2 cycle 0", makeSlow (hit ('x'), 2), 0, "x 0 1" },
        { "x/2 cycle 1", makeSlow (hit ('x'), 2), 1, "" },
        { "x(3,8)", makeEuclid (hit ('x'), 3, 8, 0), 0, "x 0 0.125; x 0.375 0.125; x 0.75 0.125" },
        { "~", makeRest(), 0, "" },
        { "[]", seq ({}), 0, "" },
        { "<>", alt ({}), 5, "" },
        { "[|]", choice ({}), 0, "" },
    };

    // The notation is printed beside any failure, so the failing case can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ (renderNode (c.tree, c.cycle), c.events) << c.notation;
}

TEST (StructuralNodes, FastQueriesItsChildWithMultipliedCycles)
{
    // Cycle 1 of *3 plays child cycles 3, 4 and 5, and floorMod by 4 turns them into d, a and b.
    const NodePtr x3 = makeFast (alt ({ hit ('a'), hit ('b'), hit ('c'), hit ('d') }), 3.0);

    // Cycle 1 plays child cycles 3, 4, 5.
    EXPECT_EQ (renderNode (x3, 1), "d 0 0.333333; a 0.333333 0.333333; b 0.666667 0.333333");
    // A factor within 1e-9 of a whole number counts as that number.
    EXPECT_EQ (renderNode (makeFast (hit ('x'), 2.0 + 1e-10), 0), "x 0 0.5; x 0.5 0.5");
}

TEST (StructuralNodes, NodesRenderIntoTheSpanTheyAreGiven)
{
    // The span acts as the cycle: two steps in [0.5, 1] are a quarter each.
    EXPECT_EQ (renderNode (seq ({ hit ('a'), hit ('b') }), 0, { 0.5, 1.0 }), "a 0.5 0.25; b 0.75 0.25");
    EXPECT_EQ (renderNode (makeSlow (hit ('x'), 2), 0, { 0.25, 0.5 }), "x 0.25 0.25");
    // A span only 1e-9 wide renders nothing.
    EXPECT_EQ (renderNode (hit ('a'), 0, { 0.5, 0.5 + 1e-9 }), "");
}

TEST (StructuralNodes, NodesNeverTouchEventsWrittenBeforeThem)
{
    EventList list (8);
    Event before;
    before.start = 0.75;
    before.level = 0.3;
    list.add (before);

    // The shape gives level 0.5, gate 2.0 and glide only to the event it adds; the event added
    // earlier keeps its level and no glide.
    makeShape (makeSlow (hit ('a'), 2), 0.5, -1.0, 2.0, true)->query ({ 0.0, 1.0 }, 0, 0, list);

    ASSERT_EQ (list.count, 2u);
    EXPECT_DOUBLE_EQ (list[0].level, 0.3);
    EXPECT_FALSE (list[0].glide);
    EXPECT_DOUBLE_EQ (list[1].level, 0.5);
    EXPECT_DOUBLE_EQ (list[1].gate, 2.0);
    EXPECT_TRUE (list[1].glide);
}

TEST (StructuralNodes, ShapeSetsOrScalesLevelsAndLeavesAbsoluteOnesAlone)
{
    EventList list (8);
    // The inner shape sets an absolute level of 100/127. The outer shape's 0.5 level leaves that
    // level as it is but still sets the gate to 0.5.
    const NodePtr absolute = makeShape (hit ('a'), 1.0, 100.0 / 127.0, 1.0, false);
    makeShape (absolute, 0.5, -1.0, 0.5, false)->query ({ 0.0, 1.0 }, 0, 0, list);

    ASSERT_EQ (list.count, 1u);
    EXPECT_TRUE (list[0].levelIsAbsolute);
    EXPECT_DOUBLE_EQ (list[0].level, 100.0 / 127.0);
    EXPECT_DOUBLE_EQ (list[0].gate, 0.5);
}

TEST (StructuralNodes, HitPlaysEveryPitchWordWithItsVoicing)
{
    EventList list (2);
    // Three pitch words into a list of capacity 2: two fit, the third sets overflow, and each
    // event keeps voicing 5.
    makeHit ({ 130, 134, 137 }, 5)->query ({ 0.0, 1.0 }, 0, 0, list);

    ASSERT_EQ (list.count, 2u);
    EXPECT_TRUE (list.overflow);
    EXPECT_EQ (list[1].pitch, 134);
    EXPECT_EQ (list[1].voicing, 5);

    list.clear();
    // An empty pitch list still plays one event, with pitch 0.
    makeHit ({}, -1)->query ({ 0.0, 1.0 }, 0, 0, list);
    ASSERT_EQ (list.count, 1u);
    EXPECT_EQ (list[0].pitch, 0);
}

TEST (StructuralNodes, ChoiceAndProbabilityRepeatForTheSameCycleAndPosition)
{
    const NodePtr tree = seq ({ choice ({ hit ('a'), hit ('b'), hit ('c') }), makeProb (hit ('x'), 0.5),
                                choice ({ hit ('a'), hit ('b'), hit ('c') }) });

    // Rendering a cycle twice must give the same choice and the same kept or dropped hit each
    // time.
    for (int64_t cycle = -3; cycle < 20; ++cycle)
        EXPECT_EQ (renderNode (tree, cycle), renderNode (tree, cycle)) << cycle;

    // x? keeps the hit when the draw is below 0.5: about 0.23 for cycle 0, 0.83 for cycle 1.
    EXPECT_EQ (renderNode (makeProb (hit ('x'), 0.5), 0), "x 0 1");
    EXPECT_EQ (renderNode (makeProb (hit ('x'), 0.5), 1), "");
    // A probability of 1 always keeps the hit and a probability of 0 always drops it.
    EXPECT_EQ (renderNode (makeProb (hit ('x'), 1.0), 1), "x 0 1");
    EXPECT_EQ (renderNode (makeProb (hit ('x'), 0.0), 0), "");
}

TEST (Euclid, SpreadsHitsAsEvenlyAsPossible)
{
    const struct
    {
        int64_t hits, steps, rotation;
        const char* pattern;
    } cases[] = {
        { 3, 8, 0, "x..x..x." },  { 5, 8, 0, "x.xx.xx." },    { 5, 8, 2, "xx.xx.x." },
        { 2, 5, 0, "x.x.." },     { 4, 12, 0, "x..x..x..x.." }, { 7, 16, 0, "x..x.x.x..x.x.x." },
        { 3, 4, 0, "xxx." },      { 4, 9, 0, "x.x.x.x.." },   { 3, 8, 1, "..x..x.x" },
        { 3, 8, -1, ".x..x..x" }, { 3, 8, 17, "..x..x.x" },   { 0, 3, 0, "..." },
        { 5, 3, 0, "xxx" },       { 3, 0, 0, "" },            { 3, 8, INT64_MIN, "x..x..x." },
    };

    // Rotation by r reads the rhythm from index floorMod(r, n). For 3,8,1, x..x..x. read from
    // index 1 gives ..x..x.x. Rotation 17 gives the same result, and -1 starts at index 7.
    // INT64_MIN is a multiple of 8, so it leaves the rhythm unrotated. With 0 steps the rhythm is
    // empty and the loop never calls floorMod.
    for (const auto& c : cases)
    {
        const auto rhythm = euclideanRhythm (c.hits, c.steps);
        std::vector<bool> rotated (rhythm.size());
        const auto n = int64_t (rhythm.size());
        for (int64_t i = 0; i < n; ++i)
            rotated[size_t (i)] = rhythm[size_t ((floorMod (c.rotation, n) + i) % n)];

        EXPECT_EQ (pattern (rotated), c.pattern) << c.hits << "," << c.steps << "," << c.rotation;

        // The node plays the same rotated pattern.
        EventList list (32);
        // The node must apply the same rotation as the hand-rotated rhythm above.
        makeEuclid (hit ('x'), c.hits, c.steps, c.rotation)->query ({ 0.0, 1.0 }, 0, 0, list);
        std::string played (rotated.size(), '.');
        for (size_t i = 0; i < list.count; ++i)
            played[size_t (list[i].start * double (rotated.size()) + 0.5)] = 'x';
        EXPECT_EQ (played, c.pattern) << "node " << c.hits << "," << c.steps << "," << c.rotation;
    }
}

TEST (StructuralNodes, PeriodsFollowAlternationAndSpeed)
{
    const NodePtr abc = alt ({ hit ('a'), hit ('b'), hit ('c') });
    const NodePtr ab = alt ({ hit ('a'), hit ('b') });
    const NodePtr eight = alt ({ hit ('a'), hit ('b'), hit ('c'), hit ('d'), hit ('e'), hit ('f'), hit ('g'), hit ('h') });

    // Cases run from stacked alternations, which combine their children's periods (2 and 3 give
    // 6), to choice and the empty containers, which give 1. <a b>*2 plays both child cycles every
    // cycle, so its period is 1. The inner <a b> of <a <b c>> advances every other cycle, giving
    // 4.
    const struct
    {
        const char* notation;
        NodePtr tree;
        int64_t period;
    } cases[] = {
        { "<a b c>", abc, 3 },
        { "[<a b>, <a b c>]", stack ({ ab, abc }), 6 },
        { "<a b>*2", makeFast (ab, 2.0), 1 },
        { "<a b c>*2", makeFast (abc, 2.0), 3 },
        { "<a b c>*0.5", makeFast (abc, 0.5), 3 },
        { "[a b]/3", makeSlow (seq ({ hit ('a'), hit ('b') }), 3), 3 },
        { "<a b c d e f g h>/9", makeSlow (eight, 9), 64 },
        { "[a | b]", choice ({ hit ('a'), hit ('b') }), 1 },
        { "<a <b c>>", alt ({ hit ('a'), ab }), 4 },
        { "<<a b> <a b c>>", alt ({ ab, abc }), 12 },
        { "x <y z>?", seq ({ hit ('x'), makeProb (alt ({ hit ('y'), hit ('z') }), 0.5) }), 2 },
        { "[]", seq ({}), 1 },
        { "<>", alt ({}), 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.tree->period(), c.period) << c.notation;
}

// Floor rounding gives -1 / 3 as -1 with remainder 2, where C++'s / and % give 0 and -1. The
// INT64_MIN case builds its expected value without overflowing.
TEST (CycleMath, FloorDivisionAndModuloGoTowardsMinusInfinity)
{
    EXPECT_EQ (floorDiv (-1, 3), -1);
    EXPECT_EQ (floorMod (-1, 3), 2);
    EXPECT_EQ (floorDiv (-3, 3), -1);
    EXPECT_EQ (floorMod (-3, 3), 0);
    EXPECT_EQ (floorDiv (7, 3), 2);
    EXPECT_EQ (floorMod (INT64_MIN, 7), ((INT64_MIN % 7) + 7) % 7);
    EXPECT_EQ (floorMod (INT64_MAX, 64), 63);
}
