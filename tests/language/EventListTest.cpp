/*
 * Checks the fixed-capacity event list. Adds beyond capacity are dropped and counted, and clear
 * resets the counters but keeps the capacity. clipTo filters and trims events from a given index
 * against a span, and matches compares two lists field by field within a tolerance. Events come
 * from at, which sets only start and length, so every other field keeps its default.
 */
#include "language/EventList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using quillmere::Event;
using quillmere::EventList;

namespace
{
Event at (double start, double length = 0.1)
{
    Event e;
    e.start = start;
    e.length = length;
    return e;
}
} // namespace

TEST (EventList, FullListDropsEventsAndRaisesOverflow)
{
    // With capacity 2 the third add is the one turned away, so the first two stay in add order and
    // index 1 still holds 0.5.
    EventList list (2);
    list.add (at (0.0));
    list.add (at (0.5));
    list.add (at (0.75));

    EXPECT_EQ (list.count, 2u);
    EXPECT_TRUE (list.overflow);
    EXPECT_DOUBLE_EQ (list[1].start, 0.5);

    list.clear();
    EXPECT_EQ (list.count, 0u);
    EXPECT_FALSE (list.overflow);
    EXPECT_EQ (list.capacity(), 2u);
}

// An owner can say how many events a render made beyond the capacity.
TEST (EventList, CountsWhatAFullListTurnsAway)
{
    // For {7, 3}, three events fit and four are dropped, so offered() gives 3 + 4 = 7; {0, 0}
    // offers nothing and so drops nothing even with no room.
    const std::pair<size_t, size_t> cases[] = { { 0, 0 }, { 2, 1 }, { 3, 3 }, { 7, 3 } }; // offered, capacity

    for (const auto& [offered, capacity] : cases)
    {
        SCOPED_TRACE (offered);
        EventList list (capacity);
        for (size_t i = 0; i < offered; ++i)
            list.add (at (0.1 * double (i)));

        EXPECT_EQ (list.count, std::min (offered, capacity));
        EXPECT_EQ (list.dropped, offered - std::min (offered, capacity));
        EXPECT_EQ (list.offered(), offered);

        list.clear();
        EXPECT_EQ (list.dropped, 0u);
        EXPECT_EQ (list.offered(), 0u);
    }
}

TEST (EventList, ZeroCapacityHoldsNothing)
{
    EventList list (0);
    list.add (at (0.0));
    EXPECT_EQ (list.count, 0u);
    EXPECT_TRUE (list.overflow);
}

TEST (EventList, ClipToKeepsOnlyWhatStartsInsideTheSpanAndTrimsTheRest)
{
    EventList list (8);
    list.add (at (0.9));                // written before: never touched
    list.add (at (0.2));                // before the span
    list.add (at (0.25 - 0.5e-9));      // within tolerance of its start
    list.add (at (0.4, 0.3));           // trimmed to 0.1
    list.add (at (0.5));                // at the span's end
    list.add (at (0.4999999995, 0.1)); // clipped length not above 1e-9

    // Clipping begins at index 1, so index 0 survives though it starts outside the span. From
    // there a start must lie from 0.25, less a 1e-9 tolerance, up to but not at 0.5, and the 0.4
    // event that would end at 0.7 is cut to end at 0.5.
    list.clipTo (1, { 0.25, 0.5 });

    ASSERT_EQ (list.count, 3u);
    EXPECT_DOUBLE_EQ (list[0].start, 0.9);
    EXPECT_DOUBLE_EQ (list[1].start, 0.25 - 0.5e-9);
    EXPECT_DOUBLE_EQ (list[2].start, 0.4);
    EXPECT_NEAR (list[2].length, 0.1, 1e-12);
}

TEST (EventList, MatchesWithinToleranceAndOnEveryAudibleField)
{
    struct Case
    {
        const char* name;
        void (*change) (Event&);
        bool matches;
    };

    // Each case changes one field only in the copy added to b; voicing is the one field these
    // cases show is ignored, and a level 1e-10 away still counts as equal.
    const Case cases[] = {
        { "level within 1e-9", [] (Event& e) { e.level = 0.5 + 1e-10; }, true },
        { "voicing is not compared", [] (Event& e) { e.voicing = 3; }, true },
        { "pitch", [] (Event& e) { e.pitch = 61; }, false },
        { "start", [] (Event& e) { e.start += 1e-6; }, false },
        { "absolute level", [] (Event& e) { e.levelIsAbsolute = true; }, false },
        { "channel", [] (Event& e) { e.channel = 10; }, false },
        { "glide", [] (Event& e) { e.glide = true; }, false },
        { "controller", [] (Event& e) { e.controller = 74; }, false },
    };

    for (const auto& c : cases)
    {
        EventList a (4), b (4);
        Event e = at (0.25);
        e.pitch = 60;
        e.level = 0.5;
        a.add (e);
        c.change (e);
        b.add (e);
        EXPECT_EQ (a.matches (b), c.matches) << c.name;
    }

    // Empty lists match whatever their capacities, while lists with different counts do not.
    EventList empty1 (1), empty2 (3);
    EXPECT_TRUE (empty1.matches (empty2));

    EventList one (2);
    one.add (at (0.0));
    EXPECT_FALSE (one.matches (empty1));
}
