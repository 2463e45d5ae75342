/*
 * Tests how CyclePlayer hands playback from one source to the next. setSource either takes effect
 * at once, from the next block and at the current cycle position, or waits for a given cycle
 * number to begin. Each test drives a PlayerHarness with blocks on its own clock, on host
 * positions or stopped, then compares the collected note-ons with exact sample numbers. With a
 * cycle of 88200 samples, the sources' notes fall at 0, 44100 and 66150 of each cycle. The
 * deletion counter shows when the player lets go of a pending, current or retired source.
 */
#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using ostinel::test::FixedSource;
using ostinel::test::noteAt;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::PlayerHarness;
using quillmere::CyclePlayer;
using quillmere::Event;

namespace
{

constexpr int64_t cycleSamples = PlayerHarness::samplesPerCycle;

// Each source plays 60 + mark at 0, 0.5 and 0.75 of every cycle.
std::unique_ptr<FixedSource> source (int32_t mark, std::atomic<int>* deletions = nullptr)
{
    // The tests read the optional counter as the number of these sources deleted so far, shared by
    // all sources of one test.
    return std::make_unique<FixedSource> (std::vector<Event> { noteAt (0.0), noteAt (0.5), noteAt (0.75) }, mark, deletions);
}

} // namespace

TEST (PlayerHandOver, SwitchCycleOrAtOnceDecideWhereTheNewSourceBegins)
{
    struct Case { const char* name; bool nextCycle; std::vector<NoteOn> expected; };
    const std::vector<Case> cases {
        { "the next cycle starts exactly at the boundary", true,
          { { 0, 60 }, { 44100, 60 }, { 66150, 60 }, { 88200, 160 }, { 132300, 160 } } },
        { "at once starts at the next block with what is ahead", false,
          { { 0, 60 }, { 44100, 160 }, { 66150, 160 }, { 88200, 160 }, { 132300, 160 } } },
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.player.setSource (source (0), CyclePlayer::atOnce);
        h.freeBlocks (26460, 441);  // 0.3 of a cycle
        // With nextCycle the new source waits for cycle 1 at sample 88200. At once, it takes over
        // at the next block, sample 26460, and plays what is still ahead in cycle 0: the 0.5 and
        // 0.75 notes come out at 44100 and 66150 as pitch 160.
        h.player.setSource (source (100), c.nextCycle ? h.player.cycle + 1 : CyclePlayer::atOnce);
        h.freeBlocks (cycleSamples + 50000 - 26460, 441);

        EXPECT_EQ (noteOns (h), c.expected) << c.name;
    }
}

TEST (PlayerHandOver, PublishingTwiceDeletesTheUntakenSourceAtOnce)
{
    std::atomic<int> deletions { 0 };
    PlayerHarness h;
    h.player.setSource (source (1, &deletions), CyclePlayer::atOnce);
    h.player.setSource (source (2, &deletions), CyclePlayer::atOnce);
    // The first pending source is replaced before any block takes it, so setSource itself deletes
    // it, and only source 2 ever plays, as 62.
    EXPECT_EQ (deletions.load(), 1);

    h.freeBlocks (cycleSamples, 512);
    for (const auto& n : noteOns (h))
        EXPECT_EQ (n.pitch, 62);
    // Taking source 2 deletes nothing more, since no source was current before it.
    EXPECT_EQ (deletions.load(), 1);
}

TEST (PlayerHandOver, AWithdrawnSourceIsDeletedAndNeverTaken)
{
    std::atomic<int> deletions { 0 };
    PlayerHarness h;
    h.player.setSource (source (1, &deletions), CyclePlayer::atOnce);
    h.freeBlock (441);
    h.player.setSource (source (2, &deletions), h.player.cycle + 1);
    // Withdrawing deletes the pending source at once and reports true. A second call finds nothing
    // pending and reports false.
    EXPECT_TRUE (h.player.withdrawPending());
    EXPECT_EQ (deletions.load(), 1);
    EXPECT_FALSE (h.player.hasPendingSource());
    EXPECT_FALSE (h.player.withdrawPending()) << "nothing is left to withdraw";

    h.freeBlocks (2 * cycleSamples, 441);
    for (const auto& n : noteOns (h))
        EXPECT_EQ (n.pitch, 61);
}

TEST (PlayerHandOver, OccupiedRetiredSlotHoldsTheNextSourceBack)
{
    std::atomic<int> deletions { 0 };
    PlayerHarness h;
    h.player.setSource (source (1, &deletions), CyclePlayer::atOnce);
    h.freeBlock (441);
    h.player.setSource (source (2, &deletions), CyclePlayer::atOnce);
    h.freeBlock (441);  // takes 2; 1 waits in the retired slot
    h.player.setSource (source (3, &deletions), h.player.cycle + 1);
    h.freeBlocks (cycleSamples + 30000 - 882, 441);  // the boundary passes without a hand-over
    // Source 3 was due at cycle 1's start, 88200, but the retired slot still held source 1. So
    // source 2 keeps playing through that cycle start, and nothing is deleted.
    EXPECT_EQ (deletions.load(), 0);

    // Emptying the retired slot deletes source 1. The next block, at 118200, then takes source 3
    // mid-cycle, so only cycle 1's 0.5 and 0.75 notes sound, at 132300 and 154350.
    h.player.collectRetired();
    EXPECT_EQ (deletions.load(), 1);
    h.freeBlocks (50000, 441);

    const std::vector<NoteOn> expected {
        { 0, 61 }, { 44100, 62 }, { 66150, 62 }, { 88200, 62 }, { 132300, 63 }, { 154350, 63 },
    };
    EXPECT_EQ (noteOns (h), expected);
}

TEST (PlayerHandOver, PendingSourceIsNeverStrandedByAMoveBack)
{
    struct Case { const char* name; bool restart; int64_t moveTo; };
    const std::vector<Case> cases {
        { "the host loops back to an earlier cycle", false, 0 },
        { "the host jumps back to the start of the current cycle", false, cycleSamples },
        { "a restart note resets the cycle", true, 0 },
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.player.setSource (source (0), CyclePlayer::atOnce);
        h.hostBlocks (0, cycleSamples + 30000, 500);  // into cycle 1
        // Source 100 is due at cycle 2, which the clock never reaches here, so only the move back
        // can hand it over.
        h.player.setSource (source (100), h.player.cycle + 1);
        h.hostBlocks (cycleSamples + 30000, 20000, 500);

        // The move happens right after this 200-sample block, either as a jump in the host
        // position or as a restart at sample 200 of the next block.
        const int64_t movedAt = h.clock + 200;
        if (c.restart)
        {
            h.player.restartSample = 200;
            h.hostBlocks (cycleSamples + 50000, 10000, 500);
        }
        else
        {
            h.hostBlock (200, cycleSamples + 50000);
            h.hostBlocks (c.moveTo, 10000, 500);
        }

        // In 10000 samples from a cycle start only the 0.0 note can fall, so exactly one note-on,
        // pitch 160, is expected, at the move.
        const std::vector<NoteOn> expected { { movedAt, 160 } };
        std::vector<NoteOn> after;
        for (const auto& n : noteOns (h))
            if (n.sample >= movedAt)
                after.push_back (n);
        EXPECT_EQ (after, expected) << c.name;
    }
}

TEST (PlayerHandOver, NextCycleIsKeptWhenABlockEndsOnACycleStart)
{
    struct Case { const char* name; bool followHost; };
    const std::vector<Case> cases { { "on the host's clock", true }, { "on the own clock", false } };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.player.setSource (source (0), CyclePlayer::atOnce);
        // The block's last sample is the first of cycle 1.
        if (c.followHost)
            h.hostBlocks (0, cycleSamples + 1, 441);
        else
            h.freeBlocks (cycleSamples + 1, 441);
        ASSERT_EQ (h.player.cycle, 1) << c.name;
        // The cycle that began on the block's last sample counts as current. So cycle + 1 is cycle
        // 2 at 176400, and cycle 1 plays source 0 in full.
        h.player.setSource (source (100), h.player.cycle + 1);
        if (c.followHost)
            h.hostBlocks (cycleSamples + 1, cycleSamples, 441);
        else
            h.freeBlocks (cycleSamples, 441);

        const std::vector<NoteOn> expected { { 0, 60 },      { 44100, 60 },  { 66150, 60 },
                                             { 88200, 60 },  { 132300, 60 }, { 154350, 60 },
                                             { 176400, 160 } };
        EXPECT_EQ (noteOns (h), expected) << c.name;
    }
}

TEST (PlayerHandOver, PreRollCyclesAreCycleNumbersNotAtOnce)
{
    PlayerHarness h;
    h.player.setSource (source (0), CyclePlayer::atOnce);
    // Cycle numbers go below zero in pre-roll. The expected samples count from the first block, so
    // cycle -2 starts at 88200.
    const int64_t preRoll = -3 * cycleSamples;  // the host starts three cycles before zero
    h.hostBlocks (preRoll, 26460, 441);
    ASSERT_EQ (h.player.cycle, -3);
    h.player.setSource (source (100), h.player.cycle + 1);  // cycle -2
    h.hostBlocks (preRoll + 26460, cycleSamples, 441);

    const std::vector<NoteOn> expected { { 0, 60 }, { 44100, 60 }, { 66150, 60 }, { 88200, 160 } };
    EXPECT_EQ (noteOns (h), expected);
}

TEST (PlayerHandOver, SourcePublishedWhileStoppedTakesOverWhenPlayStarts)
{
    PlayerHarness h;
    h.player.setSource (source (0), CyclePlayer::atOnce);
    h.freeBlocks (1000, 500);
    h.stoppedBlock (500);
    h.player.setSource (source (100), CyclePlayer::atOnce);
    h.stoppedBlock (500);
    // Nothing sounds while stopped, and the source published then only plays once play starts
    // again.
    EXPECT_FALSE (h.player.sounding);

    h.played.clear();
    // The restart on the first sample of the next block begins a new cycle at 2000, so source
    // 100's start note plays there.
    h.player.restartSample = 0;
    h.freeBlocks (1000, 500);

    const std::vector<NoteOn> expected { { 2000, 160 } };
    EXPECT_EQ (noteOns (h), expected);
    EXPECT_TRUE (h.player.sounding);
}

TEST (PlayerHandOver, NullSourceSilencesThePlayer)
{
    PlayerHarness h;
    h.play ({ noteAt (0.0, 0.5) });
    h.freeBlocks (1000, 500);
    h.player.setSource (nullptr, CyclePlayer::atOnce);
    h.played.clear();
    h.freeBlocks (cycleSamples, 500);

    ASSERT_EQ (h.played.size(), 1u);
    EXPECT_FALSE (h.played[0].noteOn);
    // Dropping to no source ends the held note with a note-off on the next block's first sample,
    // 1000, not at its end. No note-on follows for a whole cycle.
    EXPECT_EQ (h.played[0].sample, 1000);
    EXPECT_FALSE (h.player.sounding);
}

TEST (PlayerHandOver, PlayerDeletesEverySourceItHolds)
{
    std::atomic<int> deletions { 0 };
    {
        CyclePlayer player;
        quillmere::PlaySettings settings;
        settings.freeRunning = true;
        player.setSource (source (1, &deletions), CyclePlayer::atOnce);
        player.process (64, {}, settings);
        player.setSource (source (2, &deletions), CyclePlayer::atOnce);
        player.process (64, {}, settings);  // 1 retired, 2 current
        player.setSource (source (3, &deletions), CyclePlayer::atOnce);  // 3 pending
        EXPECT_EQ (deletions.load(), 0);
    }
    // Leaving the scope destroys the player, which deletes its retired, current and pending
    // sources, three in all.
    EXPECT_EQ (deletions.load(), 3);
}
