/*
 * Checks the feel passes that an event list applies in place. grooveGrid picks a grid from the
 * shortest event. applyGroove moves starts by a groove template's timing, scales levels by its
 * step levels, adds per-event drift and cuts events at the cycle end, and applyHumanise scales
 * levels by per-event draws. The helpers build lists with spare room, eight equal eighths, a
 * two-step swing template and an accent template with rising step levels. The last argument of
 * both passes decides whether the draws depend on the cycle.
 */
#include "language/EventList.h"
#include "language/GrooveTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quillmere::Event;
using quillmere::EventList;
using quillmere::GrooveTemplate;

namespace
{

EventList listOf (const std::vector<Event>& events)
{
    // Four spare slots mean no event in these tests is dropped.
    EventList list (events.size() + 4);
    for (const auto& e : events)
        list.add (e);
    return list;
}

Event note (double start, double length, double level = 1.0)
{
    Event e;
    e.start = start;
    e.length = length;
    e.level = level;
    return e;
}

std::vector<Event> eighths()
{
    std::vector<Event> events;
    for (int i = 0; i < 8; ++i)
        events.push_back (note (i / 8.0, 1.0 / 8.0));
    return events;
}

GrooveTemplate swingTemplate()
{
    GrooveTemplate groove;
    groove.grid = 0.0;
    groove.count = 2;
    // Only the second step gets a timing offset; in the swing test, 0.5 of it delays each odd
    // eighth by 1/16, which is half an eighth.
    groove.timing[1] = 0.5;
    return groove;
}

GrooveTemplate accentTemplate (int32_t count)
{
    GrooveTemplate groove;
    groove.grid = 1.0 / 8.0;
    groove.count = count;
    for (int i = 0; i < GrooveTemplate::maxSteps; ++i)
        groove.level[i] = 0.1 * (i + 1);
    return groove;
}

} // namespace

TEST (GrooveGrid, FollowsTheShortestEventWithinAnEighthToASixtyFourth)
{
    struct Case { std::vector<double> lengths; double grid; };
    // Lengths above an eighth leave the grid at 1/8, 1/100 falls below the floor and gives 1/64,
    // and a length of zero counts no more than 1e-7 does.
    const std::vector<Case> cases {
        { {}, 1.0 / 8.0 },
        { { 0.5, 0.25 }, 1.0 / 8.0 },
        { { 1.0 / 16.0, 0.5 }, 1.0 / 16.0 },
        { { 1.0 / 32.0 }, 1.0 / 32.0 },
        { { 1.0 / 100.0 }, 1.0 / 64.0 },
        { { 1e-7, 1.0 / 16.0 }, 1.0 / 16.0 },  // lengths of 1e-6 or less do not count
        { { 0.0 }, 1.0 / 8.0 },
    };

    for (const auto& c : cases)
    {
        std::vector<Event> events;
        for (double length : c.lengths)
            events.push_back (note (0.0, length));
        EXPECT_DOUBLE_EQ (listOf (events).grooveGrid(), c.grid) << "first length " << (c.lengths.empty() ? -1.0 : c.lengths[0]);
    }
}

TEST (GrooveFeel, SwingDelaysTheOffbeatEighthsByItsAmount)
{
    struct Case { double swing; double delay; };
    // Amounts above 1 act as 1, and zero or negative amounts give no delay; half the amount gives
    // half the delay, 1/32.
    const std::vector<Case> cases { { 1.0, 1.0 / 16.0 }, { 0.5, 1.0 / 32.0 }, { 3.0, 1.0 / 16.0 }, { 0.0, 0.0 }, { -1.0, 0.0 } };

    for (const auto& c : cases)
    {
        auto list = listOf (eighths());
        list.applyGroove (0, swingTemplate(), c.swing, 0.0, false);

        for (size_t i = 0; i < 8; ++i)
        {
            const double expected = i / 8.0 + (i % 2 == 1 ? c.delay : 0.0);
            EXPECT_NEAR (list[i].start, expected, 1e-12) << "swing " << c.swing << " eighth " << i;
            EXPECT_DOUBLE_EQ (list[i].level, 1.0);
        }
    }
}

TEST (GrooveFeel, NeutralTemplateWithoutDriftLeavesTheListUntouched)
{
    GrooveTemplate neutral;
    neutral.count = 16;
    auto list = listOf ({ note (0.99, 0.1), note (0.125, 0.5, 0.7) });
    // A default template with drift 0 moves nothing, and unlike the swing pass below it does not
    // cut the 0.99 event that runs past the cycle end.
    list.applyGroove (3, neutral, 1.0, 0.0, true);

    EXPECT_DOUBLE_EQ (list[0].start, 0.99);
    EXPECT_DOUBLE_EQ (list[0].length, 0.1);
    EXPECT_DOUBLE_EQ (list[1].level, 0.7);
}

TEST (GrooveFeel, RunningPassCutsEventsAtTheCycleEnd)
{
    auto list = listOf ({ note (0.99, 0.1) });
    // The event would end at 1.09, so the pass cuts its length to 0.01 and it ends at 1.0.
    list.applyGroove (0, swingTemplate(), 1.0, 0.0, false);

    EXPECT_DOUBLE_EQ (list[0].start, 0.99);  // off the grid: not moved
    EXPECT_NEAR (list[0].length, 0.01, 1e-12);
}

TEST (GrooveFeel, LevelFactorOfTheNearestStepAppliesOnAndOffTheGrid)
{
    struct Case { double start; int32_t count; double swing; double startAfter; double level; };
    // Each start takes the level of its nearest grid step, modulo the count: with a 1/8 grid, 0.3
    // / 0.125 = 2.4 rounds to step 2, which has level 0.3. Starts stay put in every case here.
    const std::vector<Case> cases {
        { 0.3, 4, 1.0, 0.3, 0.3 },          // nearest step 2 of 4, off the grid
        { 0.375, 4, 1.0, 0.375, 0.4 },      // step 3
        { 0.5, 4, 1.0, 0.5, 0.1 },          // step 4 wraps to 0
        { 0.5, 4, 0.5, 0.5, 0.55 },         // half the amount: (0.1 - 1) x 0.5 + 1
        { 0.875, 0, 1.0, 0.875, 1.0 },      // no step at all: the groove does nothing
        { 0.875, 40, 1.0, 0.875, 0.8 },     // above 16 is sixteen
        { 0.0, 4, 1.0, 0.0, 0.1 },
    };

    for (const auto& c : cases)
    {
        const auto groove = accentTemplate (c.count);
        auto list = listOf ({ note (c.start, 0.01) });
        list.applyGroove (0, groove, c.swing, 0.0, false);

        EXPECT_DOUBLE_EQ (list[0].start, c.startAfter) << "start " << c.start << " count " << c.count;
        EXPECT_NEAR (list[0].level, c.level, 1e-12) << "start " << c.start << " count " << c.count;
    }
}

TEST (GrooveFeel, LevelsStayWithinTheirLimits)
{
    GrooveTemplate groove;
    groove.grid = 0.25;
    groove.count = 2;
    groove.level[0] = 2.0;
    groove.level[1] = 0.05;
    auto list = listOf ({ note (0.0, 0.25, 1.5), note (0.25, 0.25, 0.1) });
    // Levels are held between 0.02 and 2.0: 1.5 × 2.0 = 3.0 drops to 2.0, and 0.1 × 0.05 = 0.005
    // rises to 0.02.
    list.applyGroove (0, groove, 1.0, 0.0, false);

    EXPECT_DOUBLE_EQ (list[0].level, 2.0);
    EXPECT_DOUBLE_EQ (list[1].level, 0.02);
}

TEST (DriftFeel, MovesEachEventByItsOwnDrawWithinEightPercentOfItsLength)
{
    // Shifts per unit of length for drift 1, drawn from the cycle and the event index.
    struct Case { int64_t cycle; size_t index; double shiftPerLength; };
    // Every value lies within ±0.08, and the expected start is 0.5 plus 0.25 times it; with
    // varying on, cycles 0, 5 and -3 each draw differently for the same index.
    const std::vector<Case> cases {
        { 0, 0, 0.06132972931418282 },
        { 0, 1, 0.0629560723069481 },
        { 0, 7, -0.032414872054745185 },
        { 5, 0, -0.027627877725099878 },
        { 5, 1, -0.06723494573880187 },
        { -3, 7, 0.04824540954803158 },
    };

    for (const auto& c : cases)
    {
        std::vector<Event> events (8, note (0.5, 0.25));
        auto list = listOf (events);
        list.applyGroove (c.cycle, GrooveTemplate {}, 0.0, 1.0, true);
        EXPECT_NEAR (list[c.index].start, 0.5 + 0.25 * c.shiftPerLength, 1e-12) << "cycle " << c.cycle << " index " << c.index;
    }
}

TEST (DriftFeel, NeverMovesAStartOutOfTheCycle)
{
    for (int64_t cycle = -20; cycle < 20; ++cycle)
    {
        // Events at 0.0 and 1.0 sit on the cycle edges, so over forty cycles any drift must be
        // held inside 0 to 1, and lengths must be cut so that no event ends past 1.0. The middle
        // event moves at most 0.08 × 0.25 = 0.02.
        auto list = listOf ({ note (0.0, 0.25), note (1.0, 0.25), note (0.5, 0.25) });
        list.applyGroove (cycle, GrooveTemplate {}, 0.0, 1.0, true);

        for (size_t i = 0; i < list.count; ++i)
        {
            EXPECT_GE (list[i].start, 0.0);
            EXPECT_LE (list[i].start, 1.0);
            EXPECT_GE (list[i].length, 0.0);
            EXPECT_LE (list[i].start + list[i].length, 1.0 + 1e-12);
        }
        EXPECT_LE (std::abs (list[2].start - 0.5), 0.02);
    }
}

TEST (HumaniseFeel, ScalesLevelsByTheirOwnDrawWithinFortyFivePercent)
{
    struct Case { int64_t cycle; size_t index; double factor; };
    // Each factor scales a level of 1.0 and stays within 0.55 to 1.45.
    const std::vector<Case> cases {
        { 0, 0, 0.7725096114143969 },
        { 0, 1, 1.3957230283505593 },
        { 5, 1, 0.5520929969728707 },
        { -3, 7, 1.4293155454478899 },
    };

    for (const auto& c : cases)
    {
        auto list = listOf (std::vector<Event> (8, note (0.0, 0.1)));
        list.applyHumanise (c.cycle, 1.0, true);
        EXPECT_NEAR (list[c.index].level, c.factor, 1e-12) << "cycle " << c.cycle << " index " << c.index;
    }
}

TEST (HumaniseFeel, KeepsLevelsBetweenTheLimits)
{
    auto list = listOf ({ note (0.0, 0.1, 1.9), note (0.0, 0.1, 1.9), note (0.0, 0.1, 0.03) });
    // Index 1 reaches the top, since 1.9 × about 1.40 is about 2.65 and is held at 2.0, while the
    // 0.03 event must not fall below 0.02 whatever it draws.
    list.applyHumanise (0, 5.0, false);  // clamped to 1: index 1 draws about 1.40

    EXPECT_DOUBLE_EQ (list[1].level, 2.0);
    for (size_t i = 0; i < list.count; ++i)
    {
        EXPECT_GE (list[i].level, 0.02);
        EXPECT_LE (list[i].level, 2.0);
    }
}

TEST (HumaniseFeel, ZeroOrNegativeAmountChangesNothing)
{
    for (double amount : { 0.0, -1.0 })
    {
        auto list = listOf ({ note (0.0, 0.1, 0.8) });
        list.applyHumanise (4, amount, true);
        EXPECT_DOUBLE_EQ (list[0].level, 0.8);
    }
}

TEST (FeelRepeatability, CyclesShareTheirDrawsUnlessDriftVaries)
{
    const auto shaped = [] (int64_t cycle, bool varies)
    {
        auto list = listOf (eighths());
        list.applyGroove (cycle, swingTemplate(), 0.7, 0.6, varies);
        list.applyHumanise (cycle, 0.8, varies);
        return list;
    };

    const auto sameEvents = [] (const EventList& a, const EventList& b)
    {
        for (size_t i = 0; i < a.count; ++i)
            if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].level != b[i].level)
                return false;
        return a.count == b.count;
    };

    // The same cycle repeats exactly. With varying off, cycles 3 and 4 give the same list, so the
    // draws ignore the cycle; with it on, they differ.
    EXPECT_TRUE (sameEvents (shaped (3, true), shaped (3, true)));
    EXPECT_TRUE (sameEvents (shaped (3, false), shaped (4, false)));
    EXPECT_FALSE (sameEvents (shaped (3, true), shaped (4, true)));
}
