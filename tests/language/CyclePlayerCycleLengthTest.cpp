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

// A change of cycle length while playing goes on at once in the new cycle, from where the clock is:
// the same position in beats has another cycle number then, which is no step back in time.

namespace
{

constexpr int blockSize = 512;
constexpr double tick = 1.0 / 1920.0;

enum class Clock { own, host, tickRoundedHost };

const char* nameOf (Clock clock)
{
    return clock == Clock::own ? "own clock" : clock == Clock::host ? "host" : "host rounding to ticks";
}

// Quarters of the cycle, each with its own pitch.
std::vector<quillmere::Event> quarters()
{
    return { noteAt (0.0, 0.1, 1), noteAt (0.25, 0.1, 2), noteAt (0.5, 0.1, 3), noteAt (0.75, 0.1, 4) };
}

double beatsPerSample()
{
    return PlayerHarness::bpm / 60.0 / PlayerHarness::sampleRate;
}

// Plays blocks up to `until` at the harness's tempo on the given clock.
void playUntil (PlayerHarness& h, int64_t until, Clock clock)
{
    while (h.clock < until)
    {
        const auto n = static_cast<int> (std::min<int64_t> (blockSize, until - h.clock));
        double ppq = static_cast<double> (h.clock) * beatsPerSample();
        if (clock == Clock::tickRoundedHost)
            ppq = std::round (ppq / tick) * tick;
        if (clock == Clock::own)
            h.freeBlock (n);
        else
            h.block (n, { PlayerHarness::bpm, ppq, true, true });
    }
}

// The quarters of cycles of `beats` that lie in [from, to), at the first sample their start reaches.
std::vector<NoteOn> quartersBetween (double beats, int64_t from, int64_t to)
{
    std::vector<NoteOn> result;
    const double samplesPerQuarter = beats / 4.0 / beatsPerSample();
    for (int64_t q = static_cast<int64_t> (std::floor (from / samplesPerQuarter)); q * samplesPerQuarter < to; ++q)
    {
        const double at = q * samplesPerQuarter;
        const double nearest = std::round (at);
        const auto sample = static_cast<int64_t> (std::abs (at - nearest) < 1.0e-6 ? nearest : std::ceil (at));
        if (sample >= from && sample < to)
            result.push_back ({ sample, static_cast<int32_t> (q % 4 + 1) });
    }
    return result;
}

} // namespace

TEST (PlayerCycleLength, ChangeWhilePlayingGoesOnInTheNewCycleFromWhereTheClockIs)
{
    struct Case { const char* name; double from, to; };
    const Case cases[] {
        { "1 bar to 2 bars", 4.0, 8.0 },
        { "1 bar to 4 bars", 4.0, 16.0 },
        { "1 beat to 1 bar", 1.0, 4.0 },
        { "4 bars to 1 beat", 16.0, 1.0 },
        { "2 bars to 1 bar", 8.0, 4.0 },
    };
    // After 17 s of playing, a block's end, not on any cycle start of either length.
    constexpr int64_t changeAt = 1464 * blockSize;
    constexpr int64_t end = changeAt + 40 * 44100;

    for (const auto& c : cases)
        for (const auto clock : { Clock::own, Clock::host, Clock::tickRoundedHost })
        {
            SCOPED_TRACE (std::string (c.name) + " on the " + nameOf (clock));
            PlayerHarness h;
            h.settings.cycleBeats = c.from;
            h.play (quarters());
            playUntil (h, changeAt, clock);
            h.settings.cycleBeats = c.to;
            playUntil (h, end, clock);

            auto expected = quartersBetween (c.from, 0, changeAt);
            const auto after = quartersBetween (c.to, changeAt, end);
            expected.insert (expected.end(), after.begin(), after.end());

            const auto played = noteOns (h);
            EXPECT_EQ (played.size(), expected.size());
            // Positions rounded to a tick move a note by at most a tick.
            const int64_t slack = clock == Clock::tickRoundedHost ? 13 : 0;
            for (size_t i = 0; i < std::min (played.size(), expected.size()); ++i)
                EXPECT_TRUE (played[i].pitch == expected[i].pitch && std::abs (played[i].sample - expected[i].sample) <= slack)
                    << played[i] << " played, " << expected[i] << " expected";
        }
}
