#include "PlayerHarness.h"
#include "support/SongMeters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ostinel::test::BarReport;
using ostinel::test::noteAt;
using ostinel::test::PlayerHarness;
using ostinel::test::SongMeters;

// Cycles a bar or more long begin on the host's bar lines, also after a change of time signature met
// while playing. A host gives with each block the signature in force at the block's start; some
// report where the bar began, one the bar's number times four.

namespace
{

constexpr double sampleRate = 48000.0;
constexpr double tick = 1.0 / 1920.0;

struct SongCase
{
    const char* name;
    SongMeters song;
    int cycleBars;  // 0 for a cycle of `beats`
    double beats;
    double from, to;  // quarter notes played
    std::vector<double> cycleStarts;  // where the cycle's first note must sound, and nowhere else
    std::vector<BarReport> reports;
    double lateBy = 0.0;  // quarter notes a first note may come late
};

// The first note of the cycle has its own pitch.
std::vector<quillmere::Event> marked()
{
    return { noteAt (0.0, 0.05, 1), noteAt (0.25, 0.05, 2), noteAt (0.5, 0.05, 2), noteAt (0.75, 0.05, 2) };
}

// Plays the song as a host would, in blocks of `blockSize`, each told the signature in force at its
// start and, as the host reports it, where the bar began.
std::vector<int64_t> firstNotes (const SongCase& run, double bpm, int blockSize, BarReport report, bool rounded,
                                 std::vector<quillmere::Event> pattern = marked())
{
    PlayerHarness h;
    h.player.prepare (sampleRate);
    h.play (std::move (pattern));
    const double beatsPerSample = bpm / 60.0 / sampleRate;
    const auto total = static_cast<int64_t> ((run.to - run.from) / beatsPerSample);

    for (int64_t done = 0; done < total; done += blockSize)
    {
        const double ppq = run.from + static_cast<double> (done) * beatsPerSample;
        const auto& meter = run.song.meterAt (ppq);
        const auto barStart = run.song.reportedBarStart (ppq, report);

        quillmere::PlayPosition position;
        position.bpm = bpm;
        position.ppq = rounded ? std::round (ppq / tick) * tick : ppq;
        position.hostPlaying = true;
        position.barBeats = meter.barBeats();
        position.hasBarStart = barStart.has_value();
        position.barStartPpq = barStart.value_or (0.0);
        h.settings.cycleBars = run.cycleBars;
        h.settings.cycleBeats = run.cycleBars > 0 ? run.cycleBars * meter.barBeats() : run.beats;
        h.block (static_cast<int> (std::min<int64_t> (blockSize, total - done)), position);
    }

    std::vector<int64_t> samples;
    for (const auto& p : h.noteOns())
        if (p.pitch == 1)
            samples.push_back (p.sample);
    return samples;
}

void expectCyclesOnTheirLines (const SongCase& run, double bpm, int blockSize)
{
    const double samplesPerBeat = 60.0 / bpm * sampleRate;
    for (const auto report : run.reports)
        for (const bool rounded : { false, true })
        {
            const auto played = firstNotes (run, bpm, blockSize, report, rounded);
            const auto name = std::string (run.name) + ", " + nameOf (report) + (rounded ? ", rounded" : ", exact") + ", "
                            + std::to_string (bpm) + " bpm, blocks of " + std::to_string (blockSize);

            ASSERT_EQ (played.size(), run.cycleStarts.size()) << name;
            for (size_t i = 0; i < played.size(); ++i)
            {
                const double expected = (run.cycleStarts[i] - run.from) * samplesPerBeat;
                const double late = static_cast<double> (played[i]) - expected;
                const double slack = (rounded ? tick * samplesPerBeat : 0.0) + 1.0;
                EXPECT_TRUE (late >= -slack && late <= run.lateBy * samplesPerBeat + slack)
                    << name << ": cycle " << i << " began at beat " << static_cast<double> (played[i]) / samplesPerBeat + run.from
                    << ", not " << run.cycleStarts[i];
            }
        }
}

const std::vector<BarReport> everyReport { BarReport::none, BarReport::barStart, BarReport::barNumberTimesFour };

} // namespace

TEST (PlayerBars, BarLongCyclesBeginOnTheBarLinesAfterAChangeOfSignature)
{
    const SongMeters fourToThreeAtBar5 { { { 0.0, 4, 4 }, { 16.0, 3, 4 } } };
    const SongMeters threeToFourAtBar3 { { { 0.0, 3, 4 }, { 6.0, 4, 4 } } };
    const SongMeters fourToSixEightAtBar5 { { { 0.0, 4, 4 }, { 16.0, 6, 8 } } };
    const SongMeters fourToFiveEightAtBar2 { { { 0.0, 4, 4 }, { 4.0, 5, 8 } } };

    const SongCase runs[] {
        { "4/4 to 3/4 at bar 5, 1 bar", fourToThreeAtBar5, 1, 0.0, 0.0, 27.5, { 0, 4, 8, 12, 16, 19, 22, 25 }, everyReport },
        { "4/4 to 3/4 at bar 5, 2 bars", fourToThreeAtBar5, 2, 0.0, 0.0, 33.5, { 0, 8, 16, 22, 28 }, everyReport },
        { "3/4 to 4/4 at bar 3, 1 bar", threeToFourAtBar3, 1, 0.0, 0.0, 21.5, { 0, 3, 6, 10, 14, 18 }, everyReport },
        { "3/4 to 4/4 at bar 3, 2 bars", threeToFourAtBar3, 2, 0.0, 0.0, 29.5, { 0, 6, 14, 22 }, everyReport },
        { "4/4 to 6/8 at bar 5, 1 bar", fourToSixEightAtBar5, 1, 0.0, 0.0, 27.5, { 0, 4, 8, 12, 16, 19, 22, 25 }, everyReport },
        { "4/4 to 5/8 at bar 2, 1 bar", fourToFiveEightAtBar2, 1, 0.0, 0.0, 11.75, { 0, 4, 6.5, 9, 11.5 }, everyReport },
        // "1 beat" and "2 beats" keep their grid from the song's start.
        { "3/4 to 4/4 at bar 2, 2 beats", { { { 0.0, 3, 4 }, { 3.0, 4, 4 } } }, 0, 2.0, 0.0, 11.5, { 0, 2, 4, 6, 8, 10 }, everyReport },
        // The bar of a change that falls inside a cycle begins one as soon as the change is seen,
        // at the first block that starts in the new signature.
        { "4/4 to 3/4 at bar 4, 2 bars", { { { 0.0, 4, 4 }, { 12.0, 3, 4 } } }, 2, 0.0, 0.0, 29.5, { 0, 8, 12, 18, 24 }, everyReport, 0.06 },
    };

    for (const auto& run : runs)
        for (const double bpm : { 100.0, 120.0 })
            for (const int blockSize : { 512, 333 })
                expectCyclesOnTheirLines (run, bpm, blockSize);
}

// The old cycles play what they hold on the line of a change before the host tells of it; the new
// cycle caught up from the line does not start the same key again there.
TEST (PlayerBars, ANoteTheOldCyclesPlayedOnTheLineOfAChangeSoundsOnce)
{
    // The first note of the cycle, and the same at its middle, where the change falls.
    const std::vector<quillmere::Event> downbeats { noteAt (0.0, 0.2, 1), noteAt (0.25, 0.05, 2), noteAt (0.5, 0.2, 1) };
    const SongCase change { "4/4 to 3/4 at bar 4, 2 bars", { { { 0.0, 4, 4 }, { 12.0, 3, 4 } } }, 2, 0.0, 0.0, 17.5, {}, everyReport };
    for (const double bpm : { 100.0, 120.0 })
        for (const int blockSize : { 512, 333, 1024 })
            for (const auto report : everyReport)
                for (const bool rounded : { false, true })
                {
                    const double samplesPerBeat = 60.0 / bpm * sampleRate;
                    const auto played = firstNotes (change, bpm, blockSize, report, rounded, downbeats);
                    std::vector<double> beats;
                    for (const auto sample : played)
                        beats.push_back (std::round (static_cast<double> (sample) / samplesPerBeat * 10.0) / 10.0);
                    EXPECT_EQ (beats, (std::vector<double> { 0, 4, 8, 12, 15 }))
                        << bpm << " bpm, blocks of " << blockSize << ", " << nameOf (report) << (rounded ? ", rounded" : ", exact");
                }
}

// Wherever the change falls in a block: on its first sample, a tick from it, or anywhere inside it.
TEST (PlayerBars, TheBarOfAChangeBeginsACycleAtEveryTempoAndBlockSize)
{
    const SongCase runs[] {
        { "4/4 to 3/4 at bar 5, 1 bar", { { { 0.0, 4, 4 }, { 16.0, 3, 4 } } }, 1, 0.0, 12.5, 25.5, { 16, 19, 22, 25 },
          { BarReport::barNumberTimesFour } },
        { "3/4 to 4/4 at bar 3, 2 bars", { { { 0.0, 3, 4 }, { 6.0, 4, 4 } } }, 2, 0.0, 0.5, 22.5, { 6, 14, 22 },
          { BarReport::none } },
    };

    for (const auto& run : runs)
        for (int bpm = 60; bpm <= 200; bpm += 20)
            for (const int blockSize : { 64, 333, 1024 })
                expectCyclesOnTheirLines (run, static_cast<double> (bpm), blockSize);
}

namespace
{
// Where cycles of `cycleBars` begin from the song's start up to `to`: every so many bar lines,
// counted from the song's start and again from each change.
std::vector<double> barCycleStarts (const SongMeters& song, int cycleBars, double to)
{
    std::vector<double> starts;
    for (size_t m = 0; m < song.meters.size(); ++m)
    {
        const double end = m + 1 < song.meters.size() ? song.meters[m + 1].at : to;
        const double length = song.meters[m].barBeats() * cycleBars;
        for (double line = song.meters[m].at; line < std::min (end, to) - 1e-9; line += length)
            starts.push_back (line);
    }
    return starts;
}
} // namespace

// A change from 4/4 to signatures of every kind, early or later in the song, for cycles of a bar
// and of two, the host reporting bar starts each way.
TEST (PlayerBars, CyclesFollowAChangeToAnySignatureWhereverItFalls)
{
    const std::pair<int, int> signatures[] { { 3, 4 }, { 5, 8 }, { 7, 8 }, { 6, 8 }, { 2, 4 }, { 5, 4 }, { 9, 8 }, { 12, 8 } };
    const std::pair<double, int> hosts[] { { 70.0, 777 }, { 113.0, 128 }, { 167.0, 333 } };
    const BarReport reports[] { BarReport::none, BarReport::barStart, BarReport::barNumberTimesFour };

    int index = 0;
    for (const auto& [numerator, denominator] : signatures)
        for (const double changeAt : { 4.0, 16.0 })
            for (const auto& [bpm, blockSize] : hosts)
            {
                const SongMeters song { { { 0.0, 4, 4 }, { changeAt, numerator, denominator } } };
                const int cycleBars = 1 + index % 2;
                const double to = changeAt + 3.0 * song.meters.back().barBeats() * cycleBars + 0.1;
                const auto name = std::to_string (numerator) + "/" + std::to_string (denominator) + " from "
                                + std::to_string (changeAt) + ", " + std::to_string (cycleBars) + " bars";
                // A change inside a two-bar cycle (bar 2) begins one as soon as it is seen.
                const bool insideACycle = cycleBars == 2 && changeAt == 4.0;
                const double lateBy = insideACycle ? (blockSize + 1) * bpm / 60.0 / sampleRate : 0.0;
                const SongCase run { name.c_str(), song, cycleBars, 0.0, 0.0, to, barCycleStarts (song, cycleBars, to),
                                     { reports[index % 3] }, lateBy };
                expectCyclesOnTheirLines (run, bpm, blockSize);
                ++index;
            }
}

TEST (PlayerBars, ASteadySongStaysOnItsBarsWhateverTheHostReports)
{
    const SongCase runs[] {
        { "3/4, 1 bar", { { { 0.0, 3, 4 } } }, 1, 0.0, 0.0, 14.5, { 0, 3, 6, 9, 12 }, everyReport },
        { "3/4 from bar 4, 2 bars", { { { 0.0, 3, 4 } } }, 2, 0.0, 9.5, 30.5, { 12, 18, 24, 30 }, everyReport },
        // Bar numbers times four lie in the bar they name from bar 5 of 5/4 on, a bar apart of 4.
        { "5/4 from bar 6, 1 bar", { { { 0.0, 5, 4 } } }, 1, 0.0, 25.5, 50.5, { 30, 35, 40, 45, 50 }, everyReport },
        { "4/4 from bar 2 and a half, 2 bars", { { { 0.0, 4, 4 } } }, 2, 0.0, 6.0, 33.5, { 8, 16, 24, 32 }, everyReport },
    };

    for (const auto& run : runs)
        for (const double bpm : { 100.0, 120.0 })
            expectCyclesOnTheirLines (run, bpm, 512);
}

// Started after a change, the player cannot know the bars from the change; a host whose bar starts
// have shown themselves to be bar lines puts the cycles on them from the next bar line on, which
// begins a cycle as soon as the block after it sees that.
TEST (PlayerBars, PlayStartedAfterAChangeFollowsTheHostsBarsOnceItKnowsThem)
{
    const SongMeters song { { { 0.0, 4, 4 }, { 16.0, 3, 4 } } };  // bar 7 begins at 22
    const SongCase runs[] {
        { "from bar 7, host reports bar starts", song, 1, 0.0, 23.5, 34.5, { 24, 25, 28, 31, 34 }, { BarReport::barStart }, 0.03 },
        { "from bar 7, nothing known of the bars", song, 1, 0.0, 23.5, 33.5,
          { 24, 27, 30, 33 }, { BarReport::none, BarReport::barNumberTimesFour } },
    };

    for (const auto& run : runs)
        expectCyclesOnTheirLines (run, 120.0, 512);
}

namespace
{

// A stretch of playing from one position to another, which the host loops back from; between two
// stretches the host jumps, or stops first.
struct Stretch
{
    SongMeters song;
    double from, to;
    bool stopsBefore = false;
};

// Where the cycles' first notes sound, in quarter notes of the stretch they sound in, bar starts
// unreported and positions rounded to ticks, in blocks of 512 at 120 bpm.
std::vector<double> cycleStartsOver (const std::vector<Stretch>& stretches)
{
    constexpr double bpm = 120.0;
    constexpr int blockSize = 512;
    const double beatsPerSample = bpm / 60.0 / sampleRate;
    PlayerHarness h;
    h.player.prepare (sampleRate);
    h.play (marked());
    h.settings.cycleBars = 1;

    std::vector<double> starts;
    for (const auto& stretch : stretches)
    {
        if (stretch.stopsBefore)
            h.block (blockSize, { bpm, 0.0, false });
        const int64_t first = h.clock;
        const auto total = static_cast<int64_t> ((stretch.to - stretch.from) / beatsPerSample);
        for (int64_t done = 0; done < total; done += blockSize)
        {
            const double ppq = stretch.from + static_cast<double> (done) * beatsPerSample;
            quillmere::PlayPosition position;
            position.bpm = bpm;
            position.ppq = std::round (ppq / tick) * tick;
            position.hostPlaying = true;
            position.looping = true;
            position.loopEndPpq = stretch.from + static_cast<double> (total) * beatsPerSample;
            position.barBeats = stretch.song.meterAt (ppq).barBeats();
            h.settings.cycleBeats = position.barBeats;
            h.block (static_cast<int> (std::min<int64_t> (blockSize, total - done)), position);
        }
        for (const auto& p : h.noteOns())
            if (p.pitch == 1 && p.sample >= first)
                starts.push_back (stretch.from + static_cast<double> (p.sample - first) * beatsPerSample);
        h.played.clear();
    }
    return starts;
}

} // namespace

// A host without bar starts: a loop back across the change meets it again on every pass, and a loop
// within the bars after it keeps them; a jump back before the change, or a new start after the
// song's signatures were changed, counts the bars from the song's start again.
TEST (PlayerBars, JumpsKeepTheBarsFoundOnlyWhereTheyHold)
{
    const SongMeters fourToThree { { { 0.0, 4, 4 }, { 16.0, 3, 4 } } };
    const SongMeters threeThroughout { { { 0.0, 3, 4 } } };
    struct Case
    {
        const char* name;
        std::vector<Stretch> stretches;
        std::vector<double> starts;
    };
    const Case cases[] {
        { "a loop of bars 3 to 6 across the change",
          { { fourToThree, 0.0, 22.0 }, { fourToThree, 8.0, 22.0 }, { fourToThree, 8.0, 22.0 } },
          { 0, 4, 8, 12, 16, 19, 8, 12, 16, 19, 8, 12, 16, 19 } },
        { "a loop of bars 6 and 7 after the change",
          { { fourToThree, 0.0, 25.0 }, { fourToThree, 19.0, 25.0 }, { fourToThree, 19.0, 25.0 } },
          { 0, 4, 8, 12, 16, 19, 22, 19, 22, 19, 22 } },
        { "stopped after the change, played on from there", { { fourToThree, 0.0, 20.5 }, { fourToThree, 20.5, 26.0, true } },
          { 0, 4, 8, 12, 16, 19, 22, 25 } },
        { "stopped, the song made 3/4 throughout, played from its start",
          { { fourToThree, 0.0, 20.5 }, { threeThroughout, 0.0, 10.0, true } },
          { 0, 4, 8, 12, 16, 19, 0, 3, 6, 9 } },
    };

    for (const auto& c : cases)
    {
        const auto starts = cycleStartsOver (c.stretches);
        ASSERT_EQ (starts.size(), c.starts.size()) << c.name;
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR (starts[i], c.starts[i], tick + 1e-4) << c.name << ": cycle " << i;
    }
}
