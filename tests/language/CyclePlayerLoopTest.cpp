#include "PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ostinel::test::evenSteps;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::PlayerHarness;

// A host that loops ends the block that reaches the loop's end there and goes on from the loop's
// start; some report each block's position rounded to a tick of 1/1920 of a quarter note, so that a
// piece shorter than half a tick before the loop's end is reported at the loop's end itself.

namespace
{

constexpr double sampleRate = 48000.0;
constexpr double tick = 1.0 / 1920.0;

// Eighths, each with its own pitch; the first sits on the end and the start of a loop of whole bars.
std::vector<quillmere::Event> eighths()
{
    return evenSteps (8, 0.05);
}

struct LoopingHost
{
    double bpm;
    int blockSize;
    bool rounded;
    // When above 0, the host cuts the block before the one that reaches the loop's end so that this
    // many samples are left for it.
    int lastPiece = 0;
    double loopStart = 4.0;  // bar 2 to bar 4 of four-beat cycles
    double loopEnd = 12.0;
    // When above 0, playing on into the loop the first time, a block starts this many samples after
    // the loop's start.
    int enterAfter = 0;
};

// Plays from the song's start through `passes` passes of the loop. The host's buffers keep their
// size; the one that reaches the loop's end is split there, so that the piece before the jump
// changes from pass to pass. The host counts in samples.
void playLoop (PlayerHarness& h, const LoopingHost& host, int passes)
{
    h.player.prepare (sampleRate);
    h.play (eighths());
    const double samplesPerBeat = 60.0 / host.bpm * sampleRate;
    const auto startSample = std::llround (host.loopStart * samplesPerBeat);
    const auto endSample = std::llround (host.loopEnd * samplesPerBeat);

    int64_t position = 0;
    int64_t buffer = 0;  // samples left of the host's buffer
    for (int pass = 0; pass < passes;)
    {
        if (buffer == 0)
            buffer = static_cast<int64_t> (host.blockSize);
        const int64_t left = endSample - position;
        // The buffer before the last piece is cut to leave the piece asked for.
        if (host.lastPiece > 0 && left > host.lastPiece && left <= buffer + host.lastPiece)
            buffer = left - host.lastPiece;
        const auto entered = startSample + host.enterAfter;
        if (host.enterAfter > 0 && position < entered && position + buffer > entered)
            buffer = entered - position;
        const auto n = std::min (buffer, left);
        const double ppq = static_cast<double> (position) / samplesPerBeat;
        quillmere::PlayPosition reported { host.bpm, host.rounded ? std::round (ppq / tick) * tick : ppq, true, true, true, host.loopEnd };
        reported.loopStartPpq = host.loopStart;
        h.block (static_cast<int> (n), reported);
        position += n;
        buffer -= n;
        if (position == endSample)
        {
            position = startSample;
            ++pass;
        }
    }
}

std::string nameOf (const LoopingHost& host)
{
    return std::to_string (host.bpm) + " bpm, blocks of " + std::to_string (host.blockSize) + ", loop "
         + std::to_string (host.loopStart) + " to " + std::to_string (host.loopEnd)
         + (host.lastPiece > 0 ? ", last piece " + std::to_string (host.lastPiece) + " samples" : "")
         + (host.enterAfter > 0 ? ", a block from " + std::to_string (host.enterAfter) + " samples after its start" : "");
}

// The rounding host plays the same notes as the exact one, each within a tick, and none twice.
void expectLoopPlaysAsExactly (const LoopingHost& host, int passes)
{
    PlayerHarness exact;
    PlayerHarness rounded;
    auto exactHost = host;
    exactHost.rounded = false;
    playLoop (exact, exactHost, passes);
    playLoop (rounded, host, passes);

    const auto e = noteOns (exact);
    const auto r = noteOns (rounded);
    // Two eighths a beat up to the loop's end, then the loop's again on each further pass.
    const auto expected = static_cast<size_t> (2.0 * host.loopEnd + 2.0 * (passes - 1) * (host.loopEnd - host.loopStart));
    EXPECT_EQ (e.size(), expected) << nameOf (host);
    ASSERT_EQ (r.size(), e.size()) << nameOf (host);
    const auto slack = static_cast<int64_t> (std::ceil (tick * 60.0 / host.bpm * sampleRate)) + 1;
    for (size_t i = 0; i < r.size(); ++i)
        ASSERT_TRUE (r[i].pitch == e[i].pitch && std::abs (r[i].sample - e[i].sample) <= slack)
            << nameOf (host) << ": " << r[i] << " played, " << e[i] << " exactly";
    for (size_t i = 1; i < r.size(); ++i)
        ASSERT_GT (r[i].sample - r[i - 1].sample, 64) << nameOf (host) << ": " << r[i - 1] << " then " << r[i];
}

} // namespace

TEST (PlayerLoop, NoteAtTheLoopsEndPlaysOnceAtTheLoopsStartAtEveryTempoAndBlockSize)
{
    for (int bpm = 60; bpm <= 200; bpm += 5)
        for (const int blockSize : { 1024, 512, 333, 64 })
            expectLoopPlaysAsExactly ({ static_cast<double> (bpm), blockSize, true }, 4);
}

// Whatever the host leaves before the jump, from one sample up: a piece shorter than half a tick is
// reported at the loop's end, one a little longer a tick before it.
TEST (PlayerLoop, NoteAtTheLoopsEndPlaysOnceWhateverPieceTheHostLeavesBeforeTheJump)
{
    for (const double bpm : { 60.0, 110.0, 200.0 })
        for (int piece = 1; piece <= 24; ++piece)
            expectLoopPlaysAsExactly ({ bpm, 512, true, piece }, 2);
}

// Loops on any beat or half beat, short and long, over the whole range of tempos.
TEST (PlayerLoop, NoteAtTheLoopsEndPlaysOnceWhereverTheLoopLies)
{
    const std::pair<double, double> loops[] { { 3.0, 5.0 }, { 7.0, 8.0 }, { 2.5, 6.5 }, { 6.0, 14.0 }, { 1.0, 17.0 } };
    for (const auto& [start, end] : loops)
        for (const double bpm : { 63.0, 97.0, 110.0, 137.0, 171.0, 199.0 })
            for (const int blockSize : { 64, 333, 1024 })
                expectLoopPlaysAsExactly ({ bpm, blockSize, true, 0, start, end }, 4);
}

// Playing on into the loop from before it, a block that starts within a tick or two after the loop's
// start goes on from the last one: it is no jump to the loop's start, and the loop's first note
// plays once.
TEST (PlayerLoop, PlayingOnIntoTheLoopPlaysItsFirstNoteOnce)
{
    for (const double bpm : { 97.0, 120.0, 171.0 })
        for (const int enterAfter : { 1, 8, 16, 24, 32, 48 })
            expectLoopPlaysAsExactly ({ bpm, 512, true, 0, 4.0, 12.0, enterAfter }, 2);
}

// A restart (a trigger) a sample or two before the loop's end begins a cycle there, whose first note
// sounds at once; the loop's start, a sample or two later, lies a little inside that cycle and does
// not start it again, also where a rounding host reports the loop's start a fraction of a tick off,
// and where it sends the last samples one by one.
TEST (PlayerLoop, ARestartJustBeforeTheLoopsEndPlaysItsFirstNoteOnce)
{
    for (const double bpm : { 97.0, 120.0, 171.0, 190.4 })
        for (const int lastPiece : { 1, 3, 512 })
            for (const int beforeEnd : { 1, 2 })
                for (const bool rounded : { false, true })
                    for (const double ticksOff : { 0.0, 0.3, -0.4 })
                        for (const bool oneByOne : { false, true })
                    {
                        if (beforeEnd > lastPiece || (oneByOne && lastPiece == 1))
                            continue;
                        PlayerHarness h;
                        h.player.prepare (sampleRate);
                        h.play (eighths());
                        const double samplesPerBeat = 60.0 / bpm * sampleRate;
                        const double loopStart = 4.0 + ticksOff * tick;
                        const double loopEnd = 12.0 + ticksOff * tick;
                        const auto startSample = std::llround (loopStart * samplesPerBeat);
                        const auto endSample = std::llround (loopEnd * samplesPerBeat);
                        int64_t position = 0;
                        int64_t restartedAt = -1;
                        for (int pass = 0; pass < 2;)
                        {
                            const int64_t left = endSample - position;
                            auto n = std::min<int64_t> (512, left);
                            if (left > lastPiece && left - lastPiece < 512)
                                n = left - lastPiece;
                            if (oneByOne && left <= lastPiece)
                                n = 1;
                            const int64_t restartSample = endSample - beforeEnd - position;
                            if (pass == 0 && restartSample >= 0 && restartSample < n)
                            {
                                h.player.restartSample = static_cast<int32_t> (restartSample);
                                restartedAt = h.clock + restartSample;
                            }
                            const double ppq = static_cast<double> (position) / samplesPerBeat;
                            quillmere::PlayPosition reported { bpm, rounded ? std::round (ppq / tick) * tick : ppq, true, true, true, loopEnd };
                            reported.loopStartPpq = loopStart;
                            h.block (static_cast<int> (n), reported);
                            position += n;
                            if (position == endSample)
                            {
                                position = startSample;
                                ++pass;
                            }
                        }

                        const auto played = noteOns (h);
                        const auto name = std::to_string (bpm) + " bpm, last piece " + std::to_string (lastPiece)
                                        + (oneByOne ? " sent sample by sample" : "") + ", restart "
                                        + std::to_string (beforeEnd) + " before the end, loop " + std::to_string (ticksOff)
                                        + " ticks off the beat" + (rounded ? ", rounded" : ", exact");
                        // The restart may follow a note of the loop's last samples; after it, nothing twice.
                        const auto atRestart = std::count_if (played.begin(), played.end(), [&] (const NoteOn& n)
                                                              { return n.pitch == 40 && n.sample >= restartedAt && n.sample <= restartedAt + 64; });
                        EXPECT_EQ (atRestart, 1) << name;
                        for (size_t i = 1; i < played.size(); ++i)
                            if (played[i].sample < restartedAt || played[i - 1].sample >= restartedAt)
                                EXPECT_GT (played[i].sample - played[i - 1].sample, 64) << name << ": " << played[i - 1] << " then " << played[i];
                    }
}
