/*
 * Tests the transform nodes by wrapping fixed event lists or TreeBuilders trees, then comparing
 * rendered summaries or reading event fields. The transforms are reverse, shift, iter, ply, accel,
 * swing, chunk, ramp, controller, channel and the pitch lanes. Most timing cases go through the
 * TimingCase table, each rendered at a given cycle and span. Direct queries into an EventList
 * check levels, controllers, channels and pitches. Further tests check that every transform leaves
 * earlier events alone, that ply sets overflow when copies don't fit, and each transform's period.
 */
#include "language/TransformNodes.h"

#include "EventSummary.h"
#include "FixedEvents.h"
#include "TreeBuilders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillmere;
using namespace ostinel::test;

namespace
{

// behaviour is printed on failure; span is the query span that the expected summary is measured
// against.
struct TimingCase
{
    const char* behaviour;
    NodePtr node;
    int64_t cycle;
    Span span;
    const char* expected;
};

NodePtr fast (NodePtr child, double factor) { return makeFast (std::move (child), factor); }

// Serves as both lane callbacks when pitch words equal their degrees.
std::function<int (int)> identity() { return [] (int v) { return v; }; }

} // namespace

TEST (TransformNodes, MoveEventsInTime)
{
    // Reverse maps an event ending at 0.3 to a start of 0.7. A shift of 0.25 moves 0.8 to 1.05,
    // which wraps to 0.05 and is cut to 0.95 at the span's end. Iter with n 4 moves the event a
    // quarter later in cycle 1 (0.875 becomes 0.125) and a quarter earlier in cycle -1 (0 becomes
    // 0.75). Ply keeps a and b first, then adds their halves at 0.25 and 0.75. Swing 0.6 on a
    // quarter grid moves the off-beats by 0.6 × 0.25 / 2 = 0.075, and with an amount of 1.0 the
    // off-beat at 0.25 moves to 0.375.
    const TimingCase cases[] = {
        { "reverse mirrors each event in the span", makeRev (fixed ({ note (0.1, 0.2) })), 0, { 0, 1 }, "a 0.7 0.2" },
        { "reverse keeps list order", makeRev (seq ({ hit ('a'), hit ('b'), hit ('c') })), 0, { 0, 1 },
          "a 0.666667 0.333333; b 0.333333 0.333333; c 0 0.333333" },
        { "reverse inside a sub-span", makeRev (fixed ({ note (0.5, 0.25) })), 0, { 0.5, 1 }, "a 0.75 0.25" },
        { "shift moves later and cuts at the span's end", makeShift (fixed ({ note (0.5, 0.5) }), 0.25), 0, { 0, 1 }, "a 0.75 0.25" },
        { "shift wraps to the front and is cut there", makeShift (fixed ({ note (0.8, 1.0) }), 0.25), 0, { 0, 1 }, "a 0.05 0.95" },
        { "a negative shift wraps to the back", makeShift (fixed ({ note (0.1, 0.1) }), -0.25), 0, { 0, 1 }, "a 0.85 0.1" },
        { "shift of an empty span changes nothing", makeShift (fixed ({ note (0.5, 0.5) }), 0.25), 0, { 0.5, 0.5 }, "a 0.5 0.5" },
        { "iter rotates one nth per cycle", makeIter (fixed ({ note (0.875, 0.125) }), 4), 1, { 0, 1 }, "a 0.125 0.125" },
        { "iter plays the child unchanged every nth cycle", makeIter (fixed ({ note (0.875, 0.125) }), 4), 4, { 0, 1 }, "a 0.875 0.125" },
        { "iter counts negative cycles from the end", makeIter (fixed ({ note (0.0, 0.25) }), 4), -1, { 0, 1 }, "a 0.75 0.25" },
        { "iter with n below 2 changes nothing", makeIter (fixed ({ note (0.0, 0.25) }), 0), 3, { 0, 1 }, "a 0 0.25" },
        { "ply appends the copies after all of the child's events", makePly (seq ({ hit ('a'), hit ('b') }), 2), 0, { 0, 1 },
          "a 0 0.25; b 0.5 0.25; a 0.25 0.25; b 0.75 0.25" },
        { "ply by three", makePly (hit ('a'), 3), 0, { 0, 1 }, "a 0 0.333333; a 0.333333 0.333333; a 0.666667 0.333333" },
        { "ply leaves events too short to split", makePly (fixed ({ note (0.5, 1e-9) }), 2), 0, { 0, 1 }, "a 0.5 1e-09" },
        { "ply with n below 2 changes nothing", makePly (hit ('a'), 1), 0, { 0, 1 }, "a 0 1" },
        { "accel 2 crowds events towards the end", makeAccel (fast (hit ('a'), 2), 2.0), 0, { 0, 1 },
          "a 0 0.585786; a 0.585786 0.414214" },
        { "accel below 1 crowds them towards the start", makeAccel (fast (hit ('a'), 2), 0.5), 0, { 0, 1 },
          "a 0 0.414214; a 0.414214 0.585786" },
        { "accel within 1e-6 of 1 changes nothing", makeAccel (fast (hit ('a'), 2), 1.0000001), 0, { 0, 1 }, "a 0 0.5; a 0.5 0.5" },
        { "swing moves the off-beats of the grid", makeSwing (fast (hit ('a'), 4), 0.6), 0, { 0, 1 },
          "a 0 0.25; a 0.325 0.25; a 0.5 0.25; a 0.825 0.25" },
        { "swing leaves a single event alone", makeSwing (fixed ({ note (0.25, 0.25) }), 1.0), 0, { 0, 1 }, "a 0.25 0.25" },
        { "swing leaves events off the grid alone", makeSwing (fixed ({ note (0.0, 0.25), note (0.26, 0.25) }), 1.0), 0, { 0, 1 },
          "a 0 0.25; a 0.26 0.25" },
        { "swing takes its grid from the shortest event", makeSwing (fixed ({ note (0.0, 0.5), note (0.25, 0.25) }), 1.0), 0, { 0, 1 },
          "a 0 0.5; a 0.375 0.25" },
        { "swing never pushes an event past the span", makeSwing (fixed ({ note (0.0, 0.5), note (0.5, 0.5) }), 1.0), 0, { 0, 0.5 },
          "a 0 0.5; a 0.5 0.5" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (renderNode (c.node, c.cycle, c.span), c.expected) << c.behaviour;
}

TEST (TransformNodes, SwingMovesEighthsOffBeatsByHalfTheAmountOfAGridStep)
{
    EventList out (16);
    makeSwing (fast (hit ('a'), 8), 0.6)->query ({ 0, 1 }, 0, 0, out);

    // Eight events on an eighth grid: odd ones move by 0.6 × 0.125 / 2 = 0.0375 and even ones stay
    // put.
    ASSERT_EQ (out.count, 8u);
    for (size_t i = 0; i < out.count; ++i)
        EXPECT_NEAR (out[i].start, 0.125 * double (i) + (i % 2 == 1 ? 0.0375 : 0.0), 1e-12) << i;
}

TEST (TransformNodes, ChunkPlaysTheChangedPartOnlyInItsTurn)
{
    const auto chunk = makeChunk (fast (hit ('a'), 4), fast (hit ('b'), 4), 4);

    // Each cycle replaces one quarter in turn, floorMod(cycle, 4): cycle 5 matches cycle 1, and
    // cycle -1 takes the last quarter. The replacement b is listed after the child's remaining
    // events.
    const std::pair<int64_t, const char*> cases[] = {
        { 0, "a 0.25 0.25; a 0.5 0.25; a 0.75 0.25; b 0 0.25" },
        { 1, "a 0 0.25; a 0.5 0.25; a 0.75 0.25; b 0.25 0.25" },
        { 5, "a 0 0.25; a 0.5 0.25; a 0.75 0.25; b 0.25 0.25" },
        { -1, "a 0 0.25; a 0.25 0.25; a 0.5 0.25; b 0.75 0.25" },
    };

    for (const auto& [cycle, expected] : cases)
        EXPECT_EQ (renderNode (chunk, cycle), expected) << "cycle " << cycle;

    EXPECT_EQ (renderNode (chunk, 0, { 0.5, 0.5 }), "") << "an empty span queries neither child";
}

TEST (TransformNodes, RampSetsAbsoluteLevelsAcrossTheSpan)
{
    EventList out (8);
    // The level grows from 30 to 120 across the span, taken at each event's start: quarters add
    // 22.5, giving 30, 52.5, 75 and 97.5.
    makeRamp (fast (hit ('a'), 4), 30.0 / 127.0, 120.0 / 127.0)->query ({ 0, 1 }, 0, 0, out);

    const double expected[] = { 30.0, 52.5, 75.0, 97.5 };
    ASSERT_EQ (out.count, 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (out[i].level * 127.0, expected[i], 1e-9) << i;
        EXPECT_TRUE (out[i].levelIsAbsolute);
    }

    // An absolute level from a ramp survives a level factor above it.
    out.clear();
    // The ramp's level at start 0 is 0.5 and stays 0.5 under the shape's 0.5 factor, because a
    // ramp level is absolute.
    makeShape (makeRamp (hit ('a'), 0.5, 1.0), 0.5, -1.0, 1.0, false)->query ({ 0, 1 }, 0, 0, out);
    ASSERT_EQ (out.count, 1u);
    EXPECT_DOUBLE_EQ (out[0].level, 0.5);
}

TEST (TransformNodes, StampControllerAndChannel)
{
    EventList out (8);
    // Both stamps reach every event, the inner channel as well as the outer controller.
    makeCc (makeChannel (seq ({ hit ('a'), hit ('b') }), 10), 74)->query ({ 0, 1 }, 0, 0, out);

    ASSERT_EQ (out.count, 2u);
    for (size_t i = 0; i < out.count; ++i)
    {
        EXPECT_EQ (out[i].controller, 74);
        EXPECT_EQ (out[i].channel, 10);
    }
}

TEST (TransformNodes, LaneMovesPitchWordsOnlyThroughItsCallbacks)
{
    // Degrees: pitch words 1 to 9 are degrees 1 to 9; 20 has no degree.
    const auto degreeOf = [] (int p) { return p == 20 ? -100000 : p; };
    // Pitches 1, 3, 20 and 5, one per quarter. Pitch 20 has no degree and has to come through each
    // case unchanged.
    const auto children = fixed ({ note (0, 0.25, 1), note (0.25, 0.25, 3), note (0.5, 0.25, 20), note (0.75, 0.25, 5) });

    const struct
    {
        const char* behaviour;
        NodePtr node;
        std::vector<int32_t> pitches;
    } cases[] = {
        { "transpose moves by scale steps", makeLane (children, laneTranspose, 2, degreeOf, identity()), { 3, 5, 20, 7 } },
        { "transpose down", makeLane (children, laneTranspose, -1, degreeOf, identity()), { 0, 2, 20, 4 } },
        { "invert mirrors between the lowest and highest degree", makeLane (children, laneInvert, 0, degreeOf, identity()), { 5, 3, 20, 1 } },
        { "empty callbacks change nothing", makeLane (children, laneTranspose, 2, {}, identity()), { 1, 3, 20, 5 } },
        { "one empty callback is enough to change nothing", makeLane (children, laneInvert, 0, degreeOf, {}), { 1, 3, 20, 5 } },
        { "no pitch word with a degree", makeLane (children, laneInvert, 0, [] (int) { return -100000; }, identity()), { 1, 3, 20, 5 } },
        { "a single movable event inverts onto itself", makeLane (fixed ({ note (0, 1, 4) }), laneInvert, 0, degreeOf, [] (int d) { return d * 10; }),
          { 40 } },
    };

    for (const auto& c : cases)
    {
        EventList out (8);
        c.node->query ({ 0, 1 }, 0, 0, out);

        std::vector<int32_t> pitches;
        for (size_t i = 0; i < out.count; ++i)
            pitches.push_back (out[i].pitch);

        EXPECT_EQ (pitches, c.pitches) << c.behaviour;
    }
}

TEST (TransformNodes, NeverTouchEventsWrittenBeforeThem)
{
    const auto child = seq ({ hit ('a'), hit ('b'), hit ('c'), hit ('d') });
    const NodePtr nodes[] = {
        makeRev (child), makeShift (child, 0.5), makeIter (child, 3), makePly (child, 2), makeRamp (child, 0.1, 0.9),
        makeSwing (child, 1.0), makeAccel (child, 3.0), makeCc (child, 1), makeChannel (child, 2),
        makeLane (child, laneTranspose, 3, identity(), identity()), makeLane (child, laneInvert, 0, identity(), identity()),
        makeChunk (child, makeRev (child), 2),
    };

    for (size_t n = 0; n < std::size (nodes); ++n)
    {
        EventList out (32);
        // A summary shows pitch 26 as z. It lies outside each node's output and must keep its
        // start, length, pitch, controller, channel and level kind.
        const Event before = note (0.9, 0.05, 26);
        out.add (before);
        // Cycle 1 is used so that iter and chunk act on a cycle other than 0.
        nodes[n]->query ({ 0, 1 }, 1, 0, out);

        EXPECT_EQ (summarise (out).substr (0, 12), "z 0.9 0.05; ") << "node " << n;
        EXPECT_EQ (out[0].pitch, 26) << "node " << n;
        EXPECT_EQ (out[0].controller, -1) << "node " << n;
        EXPECT_EQ (out[0].channel, 0) << "node " << n;
        EXPECT_FALSE (out[0].levelIsAbsolute) << "node " << n;
    }
}

TEST (TransformNodes, PlyCopiesThatDoNotFitRaiseOverflow)
{
    // Capacity 3: a and b plus the first copy fit, the copy of b is dropped and overflow is set.
    EventList out (3);
    makePly (seq ({ hit ('a'), hit ('b') }), 2)->query ({ 0, 1 }, 0, 0, out);

    EXPECT_EQ (summarise (out), "a 0 0.25; b 0.5 0.25; a 0.25 0.25");
    EXPECT_TRUE (out.overflow);
}

TEST (TransformNodes, Periods)
{
    const auto abc = alt ({ hit ('a'), hit ('b'), hit ('c') });
    const auto ab = alt ({ hit ('a'), hit ('b') });

    // Reverse, shift, ply and lane keep the child's period of 3. Iter combines its n with the
    // child's period: a single hit with n 4 gives 4, <a b c> gives 12, <a b> gives 4. Chunk
    // combines n with both children: <a b> with n 3 gives 6.
    const std::pair<NodePtr, int64_t> cases[] = {
        { makeRev (abc), 3 },
        { makeShift (abc, 0.25), 3 },
        { makePly (abc, 4), 3 },
        { makeLane (abc, laneTranspose, 1, {}, {}), 3 },
        { makeIter (hit ('a'), 4), 4 },
        { makeIter (abc, 4), 12 },
        { makeIter (ab, 4), 4 },
        { makeIter (makeSlow (abc, 9), 32), 64 },
        { makeIter (abc, 1), 3 },
        { makeChunk (ab, hit ('a'), 3), 6 },
        { makeChunk (hit ('a'), abc, 4), 12 },
        { makeChunk (ab, ab, 4), 4 },
    };

    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (cases[i].first->period(), cases[i].second) << "case " << i;
}
