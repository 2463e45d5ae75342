#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ostinel::test::evenSteps;
using ostinel::test::FixedSource;
using ostinel::test::noteAt;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::PlayerHarness;
using quillmere::Event;

// Hosts may report a block's position a little off where the last block ended (some round it to a
// tick of 1/1920 of a beat); such a block carries on from the last one.

namespace
{

constexpr int64_t cycleSamples = PlayerHarness::samplesPerCycle;

} // namespace

TEST (PlayerJitter, BlockStartingALittleOffNeitherRepeatsNorSkips)
{
    // Quarters 1 to 4 and a last note 8.8 samples before the cycle's end (at sample 88192).
    const std::vector<Event> events { noteAt (0.0, 0.01, 1), noteAt (0.25, 0.01, 2), noteAt (0.5, 0.01, 3),
                                      noteAt (0.75, 0.01, 4), noteAt (0.9999, 0.00001, 5) };
    const std::vector<NoteOn> exact { { 0, 1 },      { 22050, 2 },  { 44100, 3 },  { 66150, 4 },  { 88192, 5 },
                                      { 88200, 1 },  { 110250, 2 }, { 132300, 3 }, { 154350, 4 }, { 176392, 5 } };

    // One block of `size` at `movedAt` is reported `moveBy` samples off; the blocks around it are
    // exact, so the host moves back by as much after it.
    struct Case { const char* name; int64_t movedAt; int moveBy; int size; std::vector<NoteOn> expected; };
    const std::vector<Case> cases {
        { "back across the cycle start the last block reached", 88210, -15, 480, exact },
        { "back over a note already played", 22060, -15, 480, exact },
        { "forward over a note: it plays at the block's first sample", 22040, 15, 480,
          { { 0, 1 },      { 22040, 2 },  { 44100, 3 },  { 66150, 4 },  { 88192, 5 },
            { 88200, 1 },  { 110250, 2 }, { 132300, 3 }, { 154350, 4 }, { 176392, 5 } } },
        { "forward across a cycle start: the old cycle's last note, then the new one's first", 88190, 15, 480,
          { { 0, 1 },      { 22050, 2 },  { 44100, 3 },  { 66150, 4 },  { 88190, 5 },
            { 88190, 1 },  { 110250, 2 }, { 132300, 3 }, { 154350, 4 }, { 176392, 5 } } },
        { "a whole short block before the cycle start the last one reached", 88203, -20, 8, exact },
        { "back by 22 samples, just under 1/960 of a beat", 88210, -22, 480, exact },
    };

    for (const auto& c : cases)
    {
        PlayerHarness h;
        h.play (events);
        h.hostBlocks (0, c.movedAt, 480);
        h.hostBlock (c.size, c.movedAt + c.moveBy);
        h.hostBlocks (c.movedAt + c.size, 2 * cycleSamples - c.movedAt - c.size, 480);

        EXPECT_EQ (noteOns (h), c.expected) << c.name;
        EXPECT_EQ (h.noteOffs().size(), c.expected.size()) << c.name;
    }
}

namespace
{

// Every sixteenth of the cycle has its own pitch, and one more note sits just before the end.
std::vector<Event> sixteenths()
{
    auto events = evenSteps (16, 0.03);
    events.push_back (noteAt (0.9995, 0.0001, 70));
    return events;
}

// Plays two four-beat cycles in blocks of one size, each block's position as the host reports it;
// the run ends a tenth of a beat early, where no note starts or ends.
void playRounded (PlayerHarness& h, double sampleRate, int blockSize, double bpm, double tick, bool roundDown)
{
    h.player.prepare (sampleRate);
    h.play (sixteenths());

    const double beatsPerSample = bpm / 60.0 / sampleRate;
    const auto totalSamples = static_cast<int64_t> (7.9 / beatsPerSample);
    while (h.clock < totalSamples)
    {
        double ppq = static_cast<double> (h.clock) * beatsPerSample;
        if (tick > 0.0)
            ppq = (roundDown ? std::floor (ppq / tick) : std::round (ppq / tick)) * tick;
        h.block (static_cast<int> (std::min<int64_t> (blockSize, totalSamples - h.clock)), { bpm, ppq, true, true });
    }
}

} // namespace

TEST (PlayerJitter, TickRoundedHostPositionsPlayEveryNoteOnceAsExactOnesDo)
{
    struct Case { double sampleRate; int blockSize; double bpm; bool roundDown; };
    const Case cases[] {
        { 48000.0, 1024, 90.0, false }, { 48000.0, 1024, 100.0, false }, { 48000.0, 1024, 150.0, true },
        { 44100.0, 64, 60.0, false },   { 44100.0, 256, 75.0, true },     { 44100.0, 2048, 97.0, false },
        { 44100.0, 128, 133.0, false }, { 96000.0, 512, 90.0, true },     { 96000.0, 2048, 200.0, false },
        { 96000.0, 64, 60.0, true },
    };
    constexpr double tick = 1.0 / 1920.0;

    for (const auto& c : cases)
    {
        const std::string name = std::to_string (c.sampleRate) + " Hz, blocks of " + std::to_string (c.blockSize) + ", "
                               + std::to_string (c.bpm) + " bpm" + (c.roundDown ? ", rounded down" : "");
        PlayerHarness exact;
        PlayerHarness rounded;
        playRounded (exact, c.sampleRate, c.blockSize, c.bpm, 0.0, false);
        playRounded (rounded, c.sampleRate, c.blockSize, c.bpm, tick, c.roundDown);
        const auto slack = static_cast<int64_t> (std::ceil (tick * 60.0 / c.bpm * c.sampleRate)) + 1;

        // Note-ons and note-offs apart: a note-off may pass a nearby note-on when both move.
        for (const bool on : { true, false })
        {
            const auto r = rounded.only (on);
            const auto e = exact.only (on);
            EXPECT_EQ (r.size(), e.size()) << name << (on ? ": note-ons" : ": note-offs");
            for (size_t i = 0; i < std::min (r.size(), e.size()); ++i)
                EXPECT_TRUE (r[i].pitch == e[i].pitch && std::abs (r[i].sample - e[i].sample) <= slack)
                    << name << ": " << r[i] << " played, " << e[i] << " exactly";
        }
    }
}

TEST (PlayerHandOver, JitterBackAcrossACycleStartKeepsTheSwitchCycle)
{
    PlayerHarness h;
    h.play ({ noteAt (0.0), noteAt (0.5) });
    h.hostBlocks (0, cycleSamples + 10, 480);  // just into cycle 1
    h.player.setSource (std::make_unique<FixedSource> (std::vector<Event> { noteAt (0.0), noteAt (0.5) }, 100),
                        h.player.cycle + 1);
    h.hostBlock (8, cycleSamples - 5);  // reported back in cycle 0
    EXPECT_EQ (h.player.cycle, 1);
    h.hostBlocks (cycleSamples + 18, 2 * cycleSamples, 480);

    const std::vector<NoteOn> expected { { 0, 60 }, { 44100, 60 }, { 88200, 60 }, { 132300, 60 }, { 176400, 160 },
                                         { 220500, 160 }, { 264600, 160 } };
    EXPECT_EQ (noteOns (h), expected);
}

TEST (PlayerHandOver, CycleStartPassedInAGapTakesTheSourceALoopLeftWaiting)
{
    PlayerHarness h;
    h.play ({ noteAt (0.0), noteAt (0.5) });
    h.hostBlocks (0, cycleSamples + 30000, 480);  // into cycle 1
    h.player.setSource (std::make_unique<FixedSource> (std::vector<Event> { noteAt (0.0), noteAt (0.5) }, 100),
                        h.player.cycle + 1);
    h.hostBlocks (20000, cycleSamples - 10 - 20000, 480);  // the host loops back into cycle 0
    const int64_t gapAt = h.clock;
    h.hostBlocks (cycleSamples + 5, 50000, 480);  // the next cycle start lies in a gap of 15 samples

    std::vector<NoteOn> afterGap;
    for (const auto& n : noteOns (h))
        if (n.sample >= gapAt)
            afterGap.push_back (n);
    const std::vector<NoteOn> expected { { gapAt, 160 }, { gapAt + 44100 - 5, 160 } };
    EXPECT_EQ (afterGap, expected);
}
