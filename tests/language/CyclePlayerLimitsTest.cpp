#include "PlayerHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ostinel::test::AllocationCounter;
using ostinel::test::noteAt;
using ostinel::test::PlayerHarness;
using quillmere::Event;
using quillmere::PlayLimits;

namespace
{

std::vector<Event> manyShortNotes (int count)
{
    std::vector<Event> events;
    for (int i = 0; i < count; ++i)
        events.push_back (noteAt (i / double (count), 0.0001, 60 + i % 12));
    return events;
}

// Long notes on as many pitch words at once.
std::vector<Event> chordOf (int notes)
{
    std::vector<Event> events;
    for (int i = 0; i < notes; ++i)
        events.push_back (noteAt (0.0, 0.5, 128 + i));
    return events;
}

// One pitch word struck again and again on the first sample: a note-off and a note-on each time.
std::vector<Event> restrikes (int count)
{
    return std::vector<Event> (size_t (count), noteAt (0.0, 0.2, 60));
}

struct LimitCase
{
    const char* name;
    std::vector<Event> events;
    int64_t eventsMade;
    int64_t notesWithoutVoice;
    bool messagesCut;
    size_t noteOnsInFirstCycle;
};

// Each capacity still plays what fits, and the player says what it cut without allocating.
TEST (PlayerLimits, EachCapacityRaisesItsOwnFlagWithoutAllocating)
{
    const std::vector<LimitCase> cases {
        { "events past the list's 1024", manyShortNotes (1200), 1200, 0, false, 1024 },
        { "notes past 64 voices", chordOf (70), 0, 6, false, 64 },
        { "messages past 512 in a block", restrikes (300), 0, 0, true, 256 },
        { "everything within the capacities", manyShortNotes (1000), 0, 0, false, 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlayerHarness h;
        h.play (c.events);

        // The first cycle's blocks, counting the player's work alone.
        h.settings.freeRunning = true;
        size_t allocations = 0;
        size_t noteOns = 0;
        for (int64_t done = 0; done < PlayerHarness::samplesPerCycle; done += 512)
        {
            const int length = int (std::min<int64_t> (512, PlayerHarness::samplesPerCycle - done));
            {
                AllocationCounter counter;
                h.player.process (length, { PlayerHarness::bpm, 0.0, false, true }, h.settings);
                allocations += counter.count();
            }
            for (int32_t i = 0; i < h.player.outputCount; ++i)
                noteOns += h.player.output[size_t (i)].noteOn && h.player.output[size_t (i)].controller < 0;
        }

        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (noteOns, c.noteOnsInFirstCycle);
        const PlayLimits limits = h.player.limits();
        EXPECT_EQ (limits.eventsMade, c.eventsMade);
        EXPECT_EQ (limits.notesWithoutVoice, c.notesWithoutVoice);
        EXPECT_EQ (limits.messagesOverQueue > 0, c.messagesCut);
    }
}

// Crowded in its first cycle only.
class CrowdedOnce : public quillmere::CycleSource
{
public:
    bool isEmpty() const override { return false; }

    void render (int64_t cycle, quillmere::EventList& out) const override
    {
        for (const auto& e : cycle == 0 ? crowded : quiet)
            out.add (e);
    }

private:
    std::vector<Event> crowded = [] {
        auto events = chordOf (66);
        for (const auto& e : manyShortNotes (1100))
            events.push_back (e);
        return events;
    }();
    std::vector<Event> quiet { noteAt (0.0) };
};

// A cut stays said for the cycle after it, so that a cut every cycle reads as a steady message,
// and is forgotten after a cycle without one or when the player stops.
TEST (PlayerLimits, ACutIsSaidForItsCycleAndTheNextThenForgotten)
{
    PlayerHarness h;
    h.player.setSource (std::make_unique<CrowdedOnce>(), quillmere::CyclePlayer::atOnce);

    struct Step
    {
        int64_t until;
        int64_t eventsMade;
        bool notesCut;
    };
    const Step steps[] = {
        { PlayerHarness::samplesPerCycle / 2, 1166, true },
        { PlayerHarness::samplesPerCycle * 3 / 2, 1166, true },
        { PlayerHarness::samplesPerCycle * 5 / 2, 0, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.until);
        while (h.clock < step.until)
            h.freeBlock (512);
        EXPECT_EQ (h.player.limits().eventsMade, step.eventsMade);
        EXPECT_EQ (h.player.limits().notesWithoutVoice > 0, step.notesCut);
    }

    h.play (chordOf (70));
    h.player.restartSample = 0;
    h.freeBlock (512);
    EXPECT_GT (h.player.limits().notesWithoutVoice, 0);
    h.stoppedBlock (512);
    EXPECT_EQ (h.player.limits().notesWithoutVoice, 0);
}

} // namespace
