#pragma once

#include "tests/support/SongMeters.h"
#include "tests/support/TempoRamp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

// A host scripted to play the hosted plug-in as real hosts do: blocks of changing sizes, positions
// exact or rounded to ticks, loops split at their end, time signatures that change on bar lines and
// bar starts reported truly, as the bar's number times four, or not at all.
namespace ostinel::hosting
{
using test::BarReport;
using test::SongMeters;
using test::TempoRamp;

// One MIDI message at its sample counted from the start of playback.
struct TimedMessage
{
    int64_t sample;
    int status, data1, data2;

    auto key() const { return std::tie (sample, status, data1, data2); }
    bool operator<(const TimedMessage& other) const { return key() < other.key(); }
    bool operator== (const TimedMessage& other) const { return key() == other.key(); }
};

std::ostream& operator<< (std::ostream& out, const TimedMessage& m);

class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

struct Transport
{
    const char* name;
    double sampleRate;
    double bpm;
    double startPpq;
    int numerator, denominator;
    int cycles;
};

// How the scripted host cuts time into blocks and reports each block's position.
struct HostBlocks
{
    std::vector<int> sizes{512, 333, 64, 1, 480, 128, 511};
    // Some hosts report a block's position rounded to a tick of this many quarter notes; 0 is exact.
    double tick = 0.0;
    bool roundDown = false; // to the tick at or below instead of the nearest
    // A loop, in quarter notes, when its end lies after its start: the host reports it, splits the
    // block that reaches its end there and plays the rest of that block from its start, counting in
    // samples.
    double loopStart = 0.0;
    double loopEnd = 0.0;
    // The song's signatures; none keeps the transport's. Each block is told the one in force at its
    // start.
    std::optional<SongMeters> song{};
    BarReport barReport = BarReport::none;
    // A tempo ramp from the transport's start, played in steps between blocks, each block moving at
    // the tempo where it starts; the host tells that tempo, or, when it lags, the ramp's first until
    // the ramp ends. A loop ends where the song's positions reach its end, and goes on from its start
    // at the tempo there.
    std::optional<TempoRamp> ramp{};
    bool tempoLags = false;
    // The host moves to `toPpq` once `atSample` samples have played, where a block ends, after this
    // many blocks stopped or while rolling, and starts a new block there.
    struct Relocation
    {
        int64_t atSample;
        double toPpq;
        int stoppedBlocks = 0;
    };
    std::vector<Relocation> relocations{};
};

struct Played
{
    std::vector<TimedMessage> messages;
    float peak = 0.0f;         // largest absolute output sample
    bool channelsAgree = true; // left and right carry the same signal
};

// Plays the hosted plug-in with a moving transport in blocks of changing sizes; `afterBlock`
// gets the position reached after each block.
Played play (juce::AudioPluginInstance& plugin, const Transport& transport, int64_t totalSamples,
             const std::function<void (int64_t)>& afterBlock = {}, const HostBlocks& blocks = {});

void loadPattern (juce::AudioPluginInstance& plugin, const juce::String& text);

std::vector<TimedMessage> messagesWithStatus (const std::vector<TimedMessage>& messages, int statusHighNibble);
std::vector<int64_t> noteOnSamples (const std::vector<TimedMessage>& messages);

::testing::AssertionResult sameMessages (const std::vector<TimedMessage>& played,
                                         const std::vector<TimedMessage>& expected);

// The same messages in the same order, each at most `slack` samples from where it was expected.
::testing::AssertionResult sameMessagesWithin (const std::vector<TimedMessage>& played,
                                               const std::vector<TimedMessage>& expected, int64_t slack);

// The "cycle" choices as a host sets them: 1 beat, 2 beats, 1 bar, 2 bars, 4 bars.
float cycleChoice (int index);

} // namespace ostinel::hosting
