/*
 * Pins the chance hash to exact values and checks it stays in [0, 1). It then checks that Pattern
 * distinguishes its period, the cycle count its structure implies, from its loop length, the
 * shortest true repetition. The remaining tests check that sameAs compares rendered cycles and
 * that averageEvents and sameAs allocate nothing when the caller supplies lists. Trees come from
 * the builder helpers rather than from parsed text.
 */
#include "TreeBuilders.h"

#include "language/Chance.h"
#include "language/Pattern.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace quillmere;
using namespace ostinel::test;

// The expected values are exact doubles, so any change to the hash's arithmetic fails here.
TEST (Chance, MatchesTheFixedHashBitForBit)
{
    // 53-bit results of the golden-ratio hash-combine and SplitMix64 finish.
    EXPECT_EQ (chance (0, 0, 0.0), 0.22686642082625186);
    EXPECT_EQ (chance (0, 1, 0.0), 0.8281913640333167);
    EXPECT_EQ (chance (0, 0, 0.0), chance (0, 0, 0.0));
    // 0.0 and -0.0 compare equal as doubles yet hash differently, so the position is hashed by its
    // bits, not its value.
    EXPECT_NE (chance (0, 0, 0.0), chance (0, 0, -0.0));
    EXPECT_NE (chance (0, 3, 0.25), chance (0, 3, 0.5));
    EXPECT_NE (chance (1, 0, 0.0), chance (0, 0, 0.0));
    // A negative cycle must not collide with its positive counterpart.
    EXPECT_NE (chance (0, -1, 0.0), chance (0, 1, 0.0));
}

TEST (Chance, StaysInsideTheUnitInterval)
{
    // The seeds include 0 and the largest 32-bit value, and the cycles include negatives, to probe
    // the edges.
    for (uint32_t seed : { 0u, 1u, 0xC0FFEEu, 0xFFFFFFFFu })
        for (int64_t cycle = -50; cycle < 50; ++cycle)
            for (double x : { 0.0, 0.125, 0.5, 0.999 })
            {
                const double u = chance (seed, cycle, x);
                EXPECT_GE (u, 0.0);
                EXPECT_LT (u, 1.0);
            }
}

TEST (Pattern, EmptyPatternPlaysNothingAndRepeatsEveryCycle)
{
    // A default-constructed Pattern has no tree; it still reports a period and loop length of 1,
    // never 0.
    const Pattern empty;
    EventList list (4);
    empty.render (0, list);

    EXPECT_TRUE (empty.isEmpty());
    EXPECT_EQ (list.count, 0u);
    EXPECT_EQ (empty.period(), 1);
    EXPECT_EQ (empty.loopLength(), 1);
}

TEST (Pattern, LoopLengthIsTheTrueRepetition)
{
    const NodePtr eight = alt ({ hit ('a'), hit ('b'), hit ('c'), hit ('d'), hit ('e'), hit ('f'), hit ('g'), hit ('h') });

    const struct
    {
        const char* notation;
        NodePtr tree;
        int64_t period, loopLength;
    } cases[] = {
        { "x <y z>", seq ({ hit ('x'), alt ({ hit ('y'), hit ('z') }) }), 2, 2 },
        { "<x x>", alt ({ hit ('x'), hit ('x') }), 2, 1 },
        { "<a b a b>", alt ({ hit ('a'), hit ('b'), hit ('a'), hit ('b') }), 4, 2 },
        { "[x | y]", choice ({ hit ('x'), hit ('y') }), 1, 1 },
        { "<a b c>/2", makeSlow (alt ({ hit ('a'), hit ('b'), hit ('c') }), 2), 6, 6 },
        { "<a b c d e f g h>/9", makeSlow (eight, 9), 64, 64 },
        { "<x x&>", alt ({ hit ('x'), makeShape (hit ('x'), 1.0, -1.0, 1.0, true) }), 2, 2 },
    };

    // The tree's structure sets the period; the loop length drops when cycles repeat earlier. "<x
    // x>" has period 2 but sounds the same every cycle, giving loop length 1. "<a b a b>" repeats
    // after 2, and "<a b c>/2" needs 3 × 2 = 6.
    for (const auto& c : cases)
    {
        const Pattern p (c.tree);
        EXPECT_EQ (p.period(), c.period) << c.notation;
        EXPECT_EQ (p.loopLength(), c.loopLength) << c.notation;
    }
}

TEST (Pattern, SameAsComparesWhatIsHeard)
{
    const Pattern x (hit ('x'));
    const Pattern louder (makeShape (hit ('x'), 1.0, -1.0, 1.0, false));
    const Pattern maybe (makeProb (hit ('x'), 0.5));
    const Pattern glide (makeShape (hit ('x'), 1.0, -1.0, 1.0, true));

    // Comparing over zero cycles finds no difference, so even the probabilistic pattern matches.
    EXPECT_TRUE (x.sameAs (maybe, 0));
    EXPECT_TRUE (x.sameAs (x, 8));
    EXPECT_TRUE (x.sameAs (louder, 4));
    // The 0.5 chance keeps the note in the first cycle compared but drops it by the second, so one
    // cycle matches and two do not.
    EXPECT_TRUE (x.sameAs (maybe, 1));
    EXPECT_FALSE (x.sameAs (maybe, 2));
    EXPECT_FALSE (x.sameAs (glide, 1));
    EXPECT_FALSE (x.sameAs (Pattern(), 1));
}

// Lists kept for many measurements hold the last one's events; each cycle starts them afresh,
// and measuring with them allocates nothing.
TEST (Pattern, MeasuresWithListsTheCallerKeepsAsWithListsOfTheirOwn)
{
    const Pattern x (hit ('x'));
    const Pattern busy (seq ({ makeFast (hit ('x'), 8.0), alt ({ hit ('y'), seq ({ hit ('y'), hit ('z') }) }) }));
    const Pattern maybe (makeProb (hit ('x'), 0.5));
    EventList mine (1024);
    EventList theirs (1024);
    // Both lists are first filled with busy's events, so the measurements below pass only if each
    // cycle clears them rather than adding to them.
    busy.render (1, mine);
    busy.render (1, theirs);
    // Taken before the counter starts, because the overload without lists may allocate lists of
    // its own.
    const int busyAverage = busy.averageEvents();

    AllocationCounter allocations;
    EXPECT_EQ (x.averageEvents (mine), 1);
    EXPECT_EQ (busy.averageEvents (mine), busyAverage);
    EXPECT_TRUE (x.sameAs (x, 8, mine, theirs));
    EXPECT_TRUE (x.sameAs (maybe, 1, mine, theirs));
    EXPECT_FALSE (x.sameAs (maybe, 2, mine, theirs));
    EXPECT_FALSE (busy.sameAs (x, 2, mine, theirs));
    // Every call above reuses the two caller lists, so none may allocate.
    EXPECT_EQ (allocations.count(), 0);
}

TEST (Pattern, RenderingATreeAllocatesNothing)
{
    // Nested groups, an alternation, a Euclidean rhythm, a choice, a probability and speed changes.
    const Pattern p (seq ({ makeEuclid (hit ('a'), 3, 8, 1), alt ({ hit ('b'), seq ({ hit ('c'), hit ('d') }) }),
                            makeFast (seq ({ hit ('e'), makeProb (hit ('f'), 0.5) }), 3.0),
                            makeSlow (choice ({ hit ('g'), hit ('h') }), 2),
                            makeShape (stack ({ hit ('i'), hit ('j') }), 0.5, -1.0, 0.8, true) }));
    EventList list (1024);

    AllocationCounter allocations;
    // Includes negative cycles, and clears the list each cycle so it never grows past its preset
    // capacity.
    for (int64_t cycle = -4; cycle < 64; ++cycle)
    {
        list.clear();
        p.render (cycle, list);
    }

    EXPECT_EQ (allocations.count(), 0u);
    // Guards against passing trivially by rendering nothing.
    EXPECT_GT (list.count, 0u);
}
