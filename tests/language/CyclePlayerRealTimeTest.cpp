/*
 * Checks that CyclePlayer::process makes no heap allocation while it is driven through as many
 * paths as the test can reach. The sources are one with more events than the player's list, voices
 * and queue hold, and a pattern tree that uses each combinator. Every feel setting is on, and the
 * test also republishes sources, restarts, bypasses, switches transport and clock, and jumps the
 * host position, over blocks of 1 to 1024 samples.
 */
#include "PlayerHarness.h"
#include "TreeBuilders.h"
#include "support/AllocationCounter.h"

#include "language/Pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ostinel::test::AllocationCounter;
using ostinel::test::FixedSource;
using ostinel::test::noteAt;
using quillmere::CyclePlayer;
using quillmere::Event;
using quillmere::PlayPosition;
using quillmere::PlaySettings;

namespace
{

PlaySettings feelOn()
{
    PlaySettings settings;
    settings.cycleBeats = 1.0;
    settings.gate = 0.8;
    settings.swing = 0.7;
    settings.groove.count = 2;
    settings.groove.timing[1] = 0.4;
    settings.groove.level[0] = 1.3;
    settings.drift = 0.5;
    settings.humanise = 0.6;
    settings.driftVaries = true;
    settings.freeRunning = true;
    return settings;
}

// More events than the list, the voices and the queue hold.
std::unique_ptr<FixedSource> crowdedSource()
{
    std::vector<Event> events;
    for (int i = 0; i < 1100; ++i)
    {
        // Starts repeat every 97 events, lengths run from 0 to 0.03 of a cycle and pitches from 0
        // to 89, so many events share starts and pitches.
        Event e = noteAt ((i % 97) / 97.0, 0.003 * (i % 11), i % 90);
        if (i % 5 == 0)
            e.controller = i % 128;
        events.push_back (e);
    }
    return std::make_unique<FixedSource> (std::move (events));
}

std::unique_ptr<quillmere::Pattern> patternSource()
{
    using namespace ostinel::test;
    const auto tree = seq ({ hit ('a'), stack ({ hit ('b'), hit ('c') }), alt ({ hit ('d'), seq ({ hit ('e'), hit ('f') }) }),
                             choice ({ hit ('g'), hit ('h') }), quillmere::makeEuclid (hit ('i'), 5, 8, 2),
                             quillmere::makeFast (seq ({ hit ('j'), quillmere::makeRest() }), 3.0),
                             quillmere::makeSlow (hit ('k'), 2) });
    return std::make_unique<quillmere::Pattern> (tree);
}

} // namespace

TEST (PlayerRealTime, ProcessNeverAllocates)
{
    struct Case { const char* name; bool pattern; };
    const std::vector<Case> cases { { "a crowded source", false }, { "a pattern tree", true } };

    for (const auto& c : cases)
    {
        CyclePlayer player;
        player.prepare (48000.0);
        auto settings = feelOn();

        const auto publish = [&] (int64_t at)
        {
            if (c.pattern)
                player.setSource (patternSource(), at);
            else
                player.setSource (crowdedSource(), at);
        };

        publish (CyclePlayer::atOnce);
        size_t allocations = 0;
        double hostPpq = 0.0;

        for (int block = 0; block < 400; ++block)
        {
            // Publishing and collecting happen outside the counted scope, so only process is held
            // to zero allocations.
            if (block % 50 == 10)
                publish (player.cycle + 1);
            if (block % 50 == 30)
                player.collectRetired();
            if (block % 37 == 0)
                player.restartSample = 17;
            settings.bypassed = block % 90 > 80;

            PlayPosition position;
            position.bpm = 90.0 + block % 7;
            position.hostPlaying = block % 100 < 60;
            position.ppq = block % 23 == 0 ? hostPpq - 1.5 : hostPpq;  // jumps now and then
            settings.freeRunning = block % 100 < 95;

            // Multiplying by 131 steps through sizes from 1 to 1024: block 1 gets 132 samples and
            // block 8 gets 1048 % 1024 + 1 = 25.
            const int numSamples = 1 + (block * 131) % 1024;
            {
                AllocationCounter counter;
                player.process (numSamples, position, settings);
                allocations += counter.count();
            }
            // The host's position moves on by the block's length in beats, e.g. 132 samples at 91
            // bpm add about 0.0042 of a beat.
            hostPpq += numSamples * position.bpm / 60.0 / 48000.0;
        }

        EXPECT_EQ (allocations, 0u) << c.name;
    }
}
