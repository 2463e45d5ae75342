#include "tests/hosting/HostedPlugin.h"
#include "tests/hosting/ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace ostinel::hosting;
using ostinel::test::nameOf;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double tick = 1.0 / 1920.0;
constexpr int firstNote = 60; // c3, the pattern's first step; the others are e3

struct SongCase
{
    const char* name;
    SongMeters song;
    int cycle;                       // "cycle" choice
    double beats;                    // played from the song's start
    std::vector<double> cycleStarts; // where the first note sounds, and nowhere else
    std::vector<BarReport> reports;
};

} // namespace

// A song whose time signature changes on a bar line: bar-long cycles begin on the host's bar lines
// before and after the change, whether the host reports where each bar began or, as one does, the
// bar's number times four; a steady song stays on its bars either way.
TEST (HostedBars, BarLongCyclesStayOnTheHostsBarLinesThroughAChangeOfSignature)
{
    const std::vector<BarReport> both{BarReport::barStart, BarReport::barNumberTimesFour};
    const SongCase songs[] = {
        {"4/4 to 3/4 at bar 5, 1 bar", {{{0.0, 4, 4}, {16.0, 3, 4}}}, 2, 27.5, {0, 4, 8, 12, 16, 19, 22, 25}, both},
        {"4/4 to 3/4 at bar 5, 2 bars", {{{0.0, 4, 4}, {16.0, 3, 4}}}, 3, 33.5, {0, 8, 16, 22, 28}, both},
        {"3/4 to 4/4 at bar 3, 1 bar", {{{0.0, 3, 4}, {6.0, 4, 4}}}, 2, 21.5, {0, 3, 6, 10, 14, 18}, both},
        {"4/4 to 6/8 at bar 5, 1 bar", {{{0.0, 4, 4}, {16.0, 6, 8}}}, 2, 27.5, {0, 4, 8, 12, 16, 19, 22, 25}, both},
        {"steady 3/4, 1 bar", {{{0.0, 3, 4}}}, 2, 14.5, {0, 3, 6, 9, 12}, both},
    };

    auto plugin = loadPlugin (sampleRate);
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "c3 e3 e3 e3");
    auto* cycle = parameterNamed (*plugin, "Cycle");
    ASSERT_NE (cycle, nullptr);

    for (const auto& song : songs)
        for (const auto report : song.reports)
            for (const double bpm : {100.0, 120.0})
                for (const double roundTo : {0.0, tick})
                {
                    SCOPED_TRACE (std::string (song.name) + ", " + nameOf (report) + ", " + std::to_string (bpm) +
                                  " bpm" + (roundTo > 0.0 ? ", rounded to ticks" : ", exact"));
                    cycle->setValueNotifyingHost (cycleChoice (song.cycle));
                    const Transport transport{"song", sampleRate, bpm, 0.0, 4, 4, 0};
                    const double samplesPerBeat = 60.0 / bpm * sampleRate;
                    HostBlocks blocks;
                    blocks.tick = roundTo;
                    blocks.song = song.song;
                    blocks.barReport = report;

                    const auto played =
                        play (*plugin, transport, std::llround (song.beats * samplesPerBeat), {}, blocks);
                    std::vector<int64_t> starts;
                    for (const auto& m : messagesWithStatus (played.messages, 0x90))
                        if (m.data1 == firstNote)
                            starts.push_back (m.sample);

                    EXPECT_EQ (starts.size(), song.cycleStarts.size());
                    const double slack = roundTo * samplesPerBeat + 1.0;
                    for (size_t i = 0; i < std::min (starts.size(), song.cycleStarts.size()); ++i)
                        EXPECT_NEAR (static_cast<double> (starts[i]), song.cycleStarts[i] * samplesPerBeat, slack)
                            << "cycle " << i << " began at beat " << static_cast<double> (starts[i]) / samplesPerBeat;
                }
}
