#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ostinel::test::noteAt;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::PlayerHarness;

// A host that loops ends the block that reaches the loop's end there and goes on from the loop's
// start; some report each block's position rounded to a tick of 1/1920 of a quarter note.

namespace
{

constexpr double sampleRate = 48000.0;
constexpr double tick = 1.0 / 1920.0;
constexpr double loopStart = 4.0;  // bar 2 to bar 4 of four-beat cycles
constexpr double loopEnd = 12.0;

// Eighths, each with its own pitch; the first sits on the loop's end and on its start.
std::vector<quillmere::Event> eighths()
{
    std::vector<quillmere::Event> events;
    for (int32_t step = 0; step < 8; ++step)
        events.push_back (noteAt (step / 8.0, 0.05, 40 + step));
    return events;
}

// Plays from the song's start through `passes` passes of the loop, in blocks of `blockSize` but
// for the one that reaches the loop's end; the host counts in samples.
void playLoop (PlayerHarness& h, double bpm, int blockSize, int passes, bool rounded)
{
    h.player.prepare (sampleRate);
    h.play (eighths());
    const double samplesPerBeat = 60.0 / bpm * sampleRate;
    const auto startSample = std::llround (loopStart * samplesPerBeat);
    const auto endSample = std::llround (loopEnd * samplesPerBeat);

    int64_t position = 0;
    for (int pass = 0; pass < passes;)
    {
        const auto n = static_cast<int> (std::min<int64_t> (blockSize, endSample - position));
        const double ppq = static_cast<double> (position) / samplesPerBeat;
        h.block (n, { bpm, rounded ? std::round (ppq / tick) * tick : ppq, true, true, true, loopEnd });
        position += n;
        if (position == endSample)
        {
            position = startSample;
            ++pass;
        }
    }
}

} // namespace

TEST (PlayerLoop, NoteAtTheLoopsEndPlaysOnceAtTheLoopsStartWhereverTheHostRoundsTheBlocks)
{
    for (const double bpm : { 90.0, 100.0, 133.0, 150.0 })
        for (const int blockSize : { 1024, 512, 333 })
        {
            const std::string name = std::to_string (bpm) + " bpm, blocks of " + std::to_string (blockSize);
            PlayerHarness exact;
            PlayerHarness rounded;
            playLoop (exact, bpm, blockSize, 4, false);
            playLoop (rounded, bpm, blockSize, 4, true);

            const auto e = noteOns (exact);
            const auto r = noteOns (rounded);
            // Three bars, then the loop's two bars three more times: eight eighths a bar.
            EXPECT_EQ (e.size(), 8u * (3 + 3 * 2)) << name;
            EXPECT_EQ (r.size(), e.size()) << name;
            const auto slack = static_cast<int64_t> (std::ceil (tick * 60.0 / bpm * sampleRate)) + 1;
            for (size_t i = 0; i < std::min (r.size(), e.size()); ++i)
                EXPECT_TRUE (r[i].pitch == e[i].pitch && std::abs (r[i].sample - e[i].sample) <= slack)
                    << name << ": " << r[i] << " played, " << e[i] << " exactly";
            for (size_t i = 1; i < r.size(); ++i)
                EXPECT_GT (r[i].sample - r[i - 1].sample, 64) << name << ": " << r[i - 1] << " then " << r[i];
        }
}
