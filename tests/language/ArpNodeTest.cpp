/*
 * Checks the arpeggiator node, which turns each group of notes sharing a start into a run of steps
 * over that group's length. The helpers build chords layered out of pitch order, query a node over
 * one cycle, and read the pitches back as note indexes. The tests then pin down several
 * behaviours: the step order of each mode, the timing and fields of steps, seeded repeatability,
 * full output lists, allocation, period, very large inputs and nesting depth.
 */
#include "language/ArpNode.h"

#include "EventSummary.h"
#include "FixedEvents.h"
#include "TreeBuilders.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <pthread.h>

using namespace quillmere;
using namespace ostinel::test;

namespace
{

// A chord of n notes with pitch words 1 to n, layered out of order so that the node must sort them.
NodePtr chord (int n)
{
    // Layers go in from the top note down, so hit('a') for pitch word 1 is added last.
    std::vector<NodePtr> layers;
    for (int i = n; i >= 1; --i)
        layers.push_back (hit (char ('a' + i - 1)));
    // Moving the first layer to the end gives b a c for n of 3, which is neither rising nor
    // falling. For n of 2 the result is a b, already rising, and for n of 1 nothing moves.
    std::rotate (layers.begin(), layers.begin() + 1, layers.end());
    return makeStack (std::move (layers));
}

// Takes the event by value and returns the changed copy, so it can wrap a note() call inline; the
// last test uses it to tell apart notes with the same pitch word.
Event withLevelOf (Event e, double level)
{
    e.level = level;
    return e;
}

// The notes (numbered from 0, lowest first) that the spread chord plays, in list order.
std::vector<int> notesPlayed (const NodePtr& node, int64_t cycle = 0, uint32_t seed = 0)
{
    // Room for 256 events, above the 33 steps the largest caller here produces.
    EventList out (256);
    node->query ({ 0, 1 }, cycle, seed, out);

    std::vector<int> notes;
    for (size_t i = 0; i < out.count; ++i)
        notes.push_back (out[i].pitch - 1);
    return notes;
}

} // namespace

TEST (ArpNode, StepOrdersOfTheModes)
{
    // A count of 0 gives one step per chord note; a larger count keeps cycling through the mode's
    // order, so up with 5 on three notes wraps to 0 1 after 0 1 2. Up-down turns at each end
    // without playing it twice. Alberti plays low, high, middle, high, and on two notes the top
    // note fills both upper parts. Pedal puts the lowest note before each other note in turn.
    // Inside out on four notes is outside in played backwards.
    const struct
    {
        const char* behaviour;
        int32_t mode;
        int notes;
        int32_t count;
        std::vector<int> expected;
    } cases[] = {
        { "up", arpMode::up, 3, 0, { 0, 1, 2 } },
        { "down", arpMode::down, 3, 0, { 2, 1, 0 } },
        { "up starts again from the lowest note", arpMode::up, 3, 5, { 0, 1, 2, 0, 1 } },
        { "up-down does not repeat the ends", arpMode::upDown, 3, 8, { 0, 1, 2, 1, 0, 1, 2, 1 } },
        { "down-up", arpMode::downUp, 3, 8, { 2, 1, 0, 1, 2, 1, 0, 1 } },
        { "up-down on two notes", arpMode::upDown, 2, 4, { 0, 1, 0, 1 } },
        { "outside in, four notes", arpMode::outsideIn, 4, 0, { 0, 3, 1, 2 } },
        { "outside in, five notes", arpMode::outsideIn, 5, 0, { 0, 4, 1, 3, 2 } },
        { "inside out", arpMode::insideOut, 4, 0, { 2, 1, 3, 0 } },
        { "alberti on three notes", arpMode::alberti, 3, 4, { 0, 2, 1, 2 } },
        { "alberti on two notes stays on the top note", arpMode::alberti, 2, 4, { 0, 1, 1, 1 } },
        { "pedal returns to the lowest note between the others", arpMode::pedal, 3, 6, { 0, 1, 0, 2, 0, 1 } },
        { "pedal on two notes", arpMode::pedal, 2, 4, { 0, 1, 0, 1 } },
    };

    // Each case builds its own chord and arpeggio, and the behaviour text names the case that
    // fails.
    for (const auto& c : cases)
        EXPECT_EQ (notesPlayed (makeArp (chord (c.notes), c.mode, c.count)), c.expected) << c.behaviour;
}

TEST (ArpNode, StepsShareTheChordsLengthInTimeOrder)
{
    // A group's length is shared equally among its steps: three notes over a cycle get a third
    // each, and two-note chords filling halves of 0.5 get 0.25 each, staying inside their half.
    // Starts 1e-10 apart join one chord while 2e-9 apart stay separate, so the grouping limit lies
    // between those two.
    const struct
    {
        const char* behaviour;
        // A lone note, or notes that never share a start, pass through unspread whatever the count
        // and mode.
        NodePtr node;
        // Each event is rendered as its pitch letter, start and length, where pitch word 1 shows
        // as a.
        const char* expected;
    } cases[] = {
        { "three notes over the whole span", makeArp (chord (3), arpMode::up, 0), "a 0 0.333333; b 0.333333 0.333333; c 0.666667 0.333333" },
        { "two chords, each inside its own half", makeArp (seq ({ stack ({ hit ('c'), hit ('a') }), stack ({ hit ('d'), hit ('b') }) }), arpMode::up, 0),
          "a 0 0.25; c 0.25 0.25; b 0.5 0.25; d 0.75 0.25" },
        { "a single note stays as it is", makeArp (hit ('a'), arpMode::up, 8), "a 0 1" },
        { "notes at different times stay as they are", makeArp (seq ({ hit ('b'), hit ('a') }), arpMode::down, 4), "b 0 0.5; a 0.5 0.5" },
        { "single notes are sorted by time", makeArp (fixed ({ note (0.5, 0.5, 2), note (0, 0.5, 1) }), arpMode::up, 0), "a 0 0.5; b 0.5 0.5" },
        { "starts 1e-10 apart make one chord", makeArp (fixed ({ note (1e-10, 0.5, 2), note (0, 0.5, 1) }), arpMode::up, 0), "a 0 0.25; b 0.25 0.25" },
        { "starts 2e-9 apart are two notes", makeArp (fixed ({ note (2e-9, 0.5, 2), note (0, 0.5, 1) }), arpMode::up, 0), "a 0 0.5; b 2e-09 0.5" },
        { "the lowest note's length sets the step length", makeArp (fixed ({ note (0, 0.6, 2), note (0, 0.2, 1) }), arpMode::up, 0),
          "a 0 0.1; b 0.1 0.1" },
        { "equal pitch words keep their order", makeArp (fixed ({ note (0, 0.4, 1), note (0, 0.8, 1) }), arpMode::up, 0), "a 0 0.2; a 0.2 0.2" },
    };

    // With notes 0.6 and 0.2 long, the lowest note's 0.2 splits into two steps of 0.1. With two
    // equal pitch words, the first listed, 0.4 long, sets steps of 0.2, since equal words keep
    // their listed order.
    for (const auto& c : cases)
        EXPECT_EQ (renderNode (c.node, 0), c.expected) << c.behaviour;
}

TEST (ArpNode, StepsCopyEveryOtherFieldOfTheirNote)
{
    // The low note carries level, channel and voicing and the high note carries the two flags, so
    // each step must take these from the note it plays.
    Event low = note (0, 1, 1);
    low.level = 0.3;
    low.channel = 5;
    low.voicing = 12;
    Event high = note (0, 1, 2);
    high.glide = true;
    high.levelIsAbsolute = true;

    EventList out (8);
    // high is listed first, so rising order has to move low ahead, making out[0] the low note's
    // step.
    makeArp (fixed ({ high, low }), arpMode::up, 0)->query ({ 0, 1 }, 0, 0, out);

    ASSERT_EQ (out.count, 2u);
    EXPECT_DOUBLE_EQ (out[0].level, 0.3);
    EXPECT_EQ (out[0].channel, 5);
    EXPECT_EQ (out[0].voicing, 12);
    // glide was set only on high, so the low step must not pick it up.
    EXPECT_FALSE (out[0].glide);
    EXPECT_TRUE (out[1].glide);
    EXPECT_TRUE (out[1].levelIsAbsolute);
}

TEST (ArpNode, SeededModesRepeatExactlyAndStayInTheChord)
{
    // Seeds include 0 and the largest 32-bit value; a second query with the same cycle and seed
    // must repeat the 16 indexes, all inside the four-note chord.
    for (const int32_t mode : { arpMode::random, arpMode::walk, arpMode::shuffle })
        for (uint32_t seed : { 0u, 1u, 77u, 0xFFFFFFFFu })
        {
            const auto node = makeArp (chord (4), mode, 16);
            const auto notes = notesPlayed (node, 3, seed);

            ASSERT_EQ (notes.size(), 16u);
            EXPECT_EQ (notes, notesPlayed (node, 3, seed)) << "mode " << mode;
            for (const int n : notes)
                EXPECT_TRUE (n >= 0 && n < 4) << "mode " << mode;
        }
}

TEST (ArpNode, WalkMovesOneNoteAtATimeAndIgnoresTheCycle)
{
    // Over 20 seeds, the walk starts on the lowest note and moves exactly one index per step. It
    // also gives the same run in cycle 9 as in cycle 0.
    for (uint32_t seed = 0; seed < 20; ++seed)
    {
        const auto node = makeArp (chord (5), arpMode::walk, 32);
        const auto notes = notesPlayed (node, 0, seed);

        EXPECT_EQ (notes.front(), 0);
        for (size_t k = 1; k < notes.size(); ++k)
            EXPECT_EQ (std::abs (notes[k] - notes[k - 1]), 1) << "seed " << seed << " step " << k;
        EXPECT_EQ (notes, notesPlayed (node, 9, seed));
    }
}

TEST (ArpNode, ShuffleIsARepeatedOrderThatIsNeverPlainUp)
{
    // For 2 to 6 notes with a count of 2n, the first n steps must reorder the chord without being
    // plain up, and the next n must repeat them. Cycle 5 must give the same steps as cycle 0.
    for (int n = 2; n <= 6; ++n)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            const auto node = makeArp (chord (n), arpMode::shuffle, 2 * n);
            const auto notes = notesPlayed (node, 0, seed);

            std::vector<int> firstPass (notes.begin(), notes.begin() + n);
            std::vector<int> plainUp (size_t (n), 0);
            std::iota (plainUp.begin(), plainUp.end(), 0);

            EXPECT_NE (firstPass, plainUp) << n << " notes, seed " << seed;
            EXPECT_TRUE (std::is_permutation (firstPass.begin(), firstPass.end(), plainUp.begin()));
            EXPECT_TRUE (std::equal (firstPass.begin(), firstPass.end(), notes.begin() + n));
            EXPECT_EQ (notes, notesPlayed (node, 5, seed)) << "the shuffle ignores the cycle";
        }

    // The only order of two notes other than up is 1 0, so a shuffle that is never plain up must
    // play it; count 0 gives one pass.
    EXPECT_EQ (notesPlayed (makeArp (chord (2), arpMode::shuffle, 0)), (std::vector<int> { 1, 0 }));
}

TEST (ArpNode, ShuffleOfMoreThanThirtyTwoNotesPlaysUp)
{
    std::vector<Event> notes;
    // Pitch words are listed falling from 33 to 1, so a rising result shows the notes are still
    // sorted though not shuffled.
    for (int32_t p = 33; p >= 1; --p)
        notes.push_back (note (0, 1, p));

    const auto played = notesPlayed (makeArp (fixed (notes), arpMode::shuffle, 0));
    std::vector<int> up (33);
    std::iota (up.begin(), up.end(), 0);
    EXPECT_EQ (played, up);
}

TEST (ArpNode, FullListDropsStepsAndKeepsEarlierEvents)
{
    EventList out (4);
    // One event already takes a place, so with room for 4 only three of the eight 0.125 steps fit.
    out.add (note (0.9, 0.1, 26));
    makeArp (chord (3), arpMode::up, 8)->query ({ 0, 1 }, 0, 0, out);

    // The earlier z event, pitch word 26, stays first; steps a, b and c fill the rest, and the
    // other five steps are dropped.
    EXPECT_EQ (summarise (out), "z 0.9 0.1; a 0 0.125; b 0.125 0.125; c 0.25 0.125");
    EXPECT_TRUE (out.overflow);
}

TEST (ArpNode, SpreadingAllocatesNothing)
{
    // Four chords of 3 to 7 notes, each spread to 16 steps, plus a six-note chord played 8 times
    // per cycle and walked one step per note.
    const auto node = makeArp (seq ({ chord (3), chord (4), chord (5), chord (7) }), arpMode::shuffle, 16);
    const auto walk = makeArp (makeFast (chord (6), 8), arpMode::walk, 0);
    EventList out (1024);

    // Counting starts after the nodes and the list are built, so only allocations made while
    // querying are counted.
    AllocationCounter allocations;
    for (int64_t cycle = 0; cycle < 4; ++cycle)
    {
        // Clearing at each cycle leaves only the last cycle's events in the count: 4 chords times
        // 16 steps plus 8 chords times 6 steps, 112 in all.
        out.clear();
        node->query ({ 0, 1 }, cycle, 0, out);
        walk->query ({ 0, 1 }, cycle, 0, out);
    }

    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_EQ (out.count, 4u * 16u + 8u * 6u);
}

TEST (ArpNode, PeriodIsTheChilds)
{
    // alt over three children has period 3, which the arpeggio reports unchanged.
    EXPECT_EQ (makeArp (alt ({ chord (3), chord (2), chord (4) }), arpMode::up, 0)->period(), 3);
}

TEST (ArpNode, SpreadsAChildThatFillsThePlayersList)
{
    std::vector<Event> notes;
    // 1024 notes all starting at 0 form one chord of alternating pitch words 1 and 2, and exactly
    // fill a list of 1024 places.
    for (int i = 0; i < 1024; ++i)
        notes.push_back (note (0, 1, 1 + i % 2));

    EventList out (1024);
    makeArp (fixed (notes), arpMode::up, 0)->query ({ 0, 1 }, 0, 0, out);

    ASSERT_EQ (out.count, 1024u);
    for (size_t i = 0; i < out.count; ++i)
    {
        // Sorting keeps the 512 notes of word 1 ahead of the 512 of word 2, and each step is
        // 1/1024 long.
        EXPECT_EQ (out[i].pitch, int32_t (i < 512 ? 1 : 2)) << i;
        EXPECT_NEAR (out[i].start, double (i) / 1024.0, 1e-12) << i;
    }
}

TEST (ArpNode, ChildBeyondThePlayersListKeepsItsEvents)
{
    std::vector<Event> notes;
    // 1100 notes in one chord are more than the 1024 spread above; they must come out as listed,
    // alternating words, each still length 1.
    for (int i = 0; i < 1100; ++i)
        notes.push_back (note (0, 1, 1 + i % 2));

    EventList out (2048);
    makeArp (fixed (notes), arpMode::up, 0)->query ({ 0, 1 }, 0, 0, out);

    ASSERT_EQ (out.count, 1100u);
    for (size_t i = 0; i < out.count; ++i)
    {
        EXPECT_EQ (out[i].pitch, int32_t (1 + i % 2));
        EXPECT_EQ (out[i].length, 1.0);
    }
}

TEST (ArpNode, NestedArpeggiosFitASmallAudioThreadStack)
{
    // As deep as the reader lets arpeggios nest, queried on a thread with a host-sized stack.
    NodePtr node = chord (3);
    // Sixty-four nested arpeggios, each with count 4, so the outermost plays 4 steps while every
    // level adds to the stack depth of one query.
    for (int i = 0; i < 64; ++i)
        node = makeArp (node, arpMode::upDown, 4);

    struct Job
    {
        NodePtr node;
        size_t count = 0;
    } job { node };

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    // The query runs on a thread whose stack is limited to 512 KiB.
    pthread_attr_setstacksize (&attributes, 512 * 1024);
    pthread_t thread;
    // A lambda with no captures converts to the plain function pointer pthread_create needs; node
    // and result travel through the void pointer to job.
    const auto run = [] (void* arg) -> void*
    {
        auto& j = *static_cast<Job*> (arg);
        EventList out (1024);
        j.node->query ({ 0, 1 }, 0, 0, out);
        j.count = out.count;
        return nullptr;
    };
    ASSERT_EQ (pthread_create (&thread, &attributes, run, &job), 0);
    // Joining before reading job.count makes the thread's write visible and keeps job alive while
    // the thread uses it.
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);

    EXPECT_EQ (job.count, 4u);
}

TEST (ArpNode, LongChildOutputKeepsTheOrderOfEqualStartsAndPitches)
{
    // Two layers of twenty notes each: every chord is two notes with the same pitch word, told apart by level.
    std::vector<Event> notes;
    // All level 0.1 notes are listed first with starts falling from 0.95 to 0, then the same for
    // 0.9, so each start holds two notes with pitch word 1.
    for (const double level : { 0.1, 0.9 })
        for (int i = 19; i >= 0; --i)
            notes.push_back (withLevelOf (note (i / 20.0, 0.05, 1), level));

    EventList out (64);
    makeArp (fixed (notes), arpMode::up, 0)->query ({ 0, 1 }, 0, 0, out);

    ASSERT_EQ (out.count, 40u);
    for (size_t i = 0; i < out.count; ++i)
    {
        // Each pair of 0.05 notes splits into steps of 0.025. The 0.1 note, listed first, must
        // lead at every start, so ordering by time and by pitch both keep listed order.
        EXPECT_NEAR (out[i].start, double (i) * 0.025, 1e-12) << i;
        EXPECT_DOUBLE_EQ (out[i].level, i % 2 == 0 ? 0.1 : 0.9) << i;
    }
}
