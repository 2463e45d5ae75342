#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bitset>
#include <thread>
#include <vector>

using quillmere::CyclePlayer;
using quillmere::Event;

namespace
{

std::atomic<std::thread::id> audioThread {};
std::atomic<int> deletedOnAudioThread { 0 };
std::atomic<int> deleted { 0 };

class WatchedSource : public quillmere::CycleSource
{
public:
    explicit WatchedSource (int32_t pitch) : events { ostinel::test::noteAt (0.0, 0.2, pitch), ostinel::test::noteAt (0.5, 0.2, pitch + 1) } {}

    ~WatchedSource() override
    {
        if (std::this_thread::get_id() == audioThread.load())
            deletedOnAudioThread.fetch_add (1);
        deleted.fetch_add (1);
    }

    bool isEmpty() const override { return false; }

    void render (int64_t, quillmere::EventList& out) const override
    {
        for (const auto& e : events)
            out.add (e);
    }

private:
    std::vector<Event> events;
};

} // namespace

// Publishing and collecting on this thread while another thread plays; meant to
// run under ThreadSanitizer as well.
TEST (PlayerThreads, PublishingAndCollectingWhilePlaying)
{
    constexpr int published = 3000;
    int created = 0;
    // Counted from this run on, so that a repeated run counts only its own.
    deletedOnAudioThread.store (0);
    deleted.store (0);
    {
        CyclePlayer player;
        player.prepare (44100.0);
        std::atomic<bool> stop { false };
        std::atomic<long> blocks { 0 };
        std::atomic<uint64_t> pitchesHeard { 0 };

        std::thread audio ([&]
        {
            audioThread.store (std::this_thread::get_id());
            quillmere::PlaySettings settings;
            settings.cycleBeats = 0.05;  // short cycles: many boundaries and hand-overs
            settings.freeRunning = true;
            settings.humanise = 0.3;
            quillmere::PlayPosition position;
            position.bpm = 180.0;

            while (! stop.load())
            {
                player.process (64, position, settings);
                for (int32_t m = 0; m < player.outputCount; ++m)
                    pitchesHeard.fetch_or (uint64_t (1) << (player.output[size_t (m)].pitch % 64));
                blocks.fetch_add (1);
            }
        });

        for (int i = 0; i < published; ++i)
        {
            const int64_t at = i % 3 == 0 ? CyclePlayer::atOnce : player.cycle.load() + 1;
            player.setSource (std::make_unique<WatchedSource> (i % 100), at);
            ++created;
            player.collectRetired();

            // Let the player run a block now and then, so that hand-overs really happen.
            const long seen = blocks.load();
            while (i % 16 == 0 && blocks.load() == seen)
                std::this_thread::yield();
        }

        while (blocks.load() < 1000)
            std::this_thread::yield();
        stop.store (true);
        audio.join();
        player.collectRetired();
        EXPECT_GT (std::bitset<64> (pitchesHeard.load()).count(), 10u);  // many sources were heard
    }

    EXPECT_EQ (deletedOnAudioThread.load(), 0);
    EXPECT_EQ (deleted.load(), created);
}

namespace
{

// Counts every cycle it is asked for before the one it was published to take over at.
class SwitchCheckedSource : public quillmere::CycleSource
{
public:
    SwitchCheckedSource (int64_t firstCycle, std::atomic<int>& earlyCycles) : first (firstCycle), early (earlyCycles) {}

    bool isEmpty() const override { return false; }

    void render (int64_t cycle, quillmere::EventList& out) const override
    {
        if (first != CyclePlayer::atOnce && cycle < first)
            early.fetch_add (1);
        out.add (ostinel::test::noteAt (0.0, 0.1));
    }

private:
    int64_t first;
    std::atomic<int>& early;
};

} // namespace

// Two publishes in quick succession, one for the next cycle and one at once, in both orders: the
// player must time each source by its own switch cycle, never by the other's.
TEST (PlayerThreads, QuickPublishesKeepEachSourceWithItsOwnSwitchCycle)
{
    constexpr int pairs = 100000;
    std::atomic<int> earlyCycles { 0 };
    CyclePlayer player;
    player.prepare (44100.0);
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        quillmere::PlaySettings settings;
        settings.cycleBeats = 0.01;  // about 150 samples: a cycle start every few blocks
        settings.freeRunning = true;
        quillmere::PlayPosition position;
        position.bpm = 180.0;

        while (! stop.load())
        {
            player.process (16, position, settings);
            blocks.fetch_add (1);
        }
    });

    // The first block starts a cycle, which takes any source; from then on the clock only moves on.
    while (blocks.load() < 1)
        std::this_thread::yield();

    for (int i = 0; i < pairs; ++i)
    {
        const int64_t next = player.cycle.load() + 1;
        const bool nextCycleFirst = i % 2 == 0;
        player.setSource (std::make_unique<SwitchCheckedSource> (nextCycleFirst ? next : CyclePlayer::atOnce, earlyCycles),
                          nextCycleFirst ? next : CyclePlayer::atOnce);
        player.setSource (std::make_unique<SwitchCheckedSource> (nextCycleFirst ? CyclePlayer::atOnce : next, earlyCycles),
                          nextCycleFirst ? CyclePlayer::atOnce : next);
        player.collectRetired();
    }

    while (blocks.load() < 1000)
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    EXPECT_EQ (earlyCycles.load(), 0);
}
