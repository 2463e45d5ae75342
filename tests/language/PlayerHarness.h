#pragma once

#include "language/CyclePlayer.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

// Offline block harness for the cycle player: runs blocks of any size and keeps
// every message with its absolute sample time.
namespace ostinel::test
{

// Plays the same events in every cycle; `mark` is added to each pitch so that
// the source a message came from can be told apart.
class FixedSource : public quillmere::CycleSource
{
public:
    FixedSource (std::vector<quillmere::Event> cycleEvents, int32_t pitchMark = 0, std::atomic<int>* deletions = nullptr)
        : events (std::move (cycleEvents)), mark (pitchMark), deleted (deletions)
    {
    }

    ~FixedSource() override
    {
        if (deleted != nullptr)
            deleted->fetch_add (1);
    }

    bool isEmpty() const override { return false; }

    void render (int64_t, quillmere::EventList& out) const override
    {
        for (auto e : events)
        {
            e.pitch += mark;
            out.add (e);
        }
    }

private:
    std::vector<quillmere::Event> events;
    int32_t mark;
    std::atomic<int>* deleted;
};

inline quillmere::Event noteAt (double start, double length = 0.01, int32_t pitch = 60)
{
    quillmere::Event e;
    e.start = start;
    e.length = length;
    e.pitch = pitch;
    return e;
}

// A cycle of `count` even steps, each its own pitch from `firstPitch` up, so that which one sounds
// can be told apart.
inline std::vector<quillmere::Event> evenSteps (int32_t count, double length, int32_t firstPitch = 40)
{
    std::vector<quillmere::Event> events;
    for (int32_t step = 0; step < count; ++step)
        events.push_back (noteAt (static_cast<double> (step) / count, length, firstPitch + step));
    return events;
}

struct Played
{
    int64_t sample = 0;
    bool noteOn = false;
    int32_t pitch = 0;
    int32_t controller = -1;
    int32_t channel = 0;
    double level = 0.0;

    bool operator== (const Played& o) const
    {
        return sample == o.sample && noteOn == o.noteOn && pitch == o.pitch && controller == o.controller
               && channel == o.channel && level == o.level;
    }
};

inline std::ostream& operator<< (std::ostream& out, const Played& p)
{
    return out << (p.controller >= 0 ? "cc" : p.noteOn ? "on" : "off") << " " << p.pitch << "@" << p.sample;
}

// 120 bpm at 44.1 kHz with four-beat cycles: 88200 samples a cycle.
struct PlayerHarness
{
    static constexpr double sampleRate = 44100.0;
    static constexpr double bpm = 120.0;
    static constexpr int64_t samplesPerCycle = 88200;

    quillmere::CyclePlayer player;
    quillmere::PlaySettings settings;
    int64_t clock = 0;  // absolute sample at which the next block starts
    std::vector<Played> played;

    PlayerHarness()
    {
        settings.cycleBeats = 4.0;
        player.prepare (sampleRate);
    }

    void play (std::vector<quillmere::Event> events, int32_t mark = 0)
    {
        player.setSource (std::make_unique<FixedSource> (std::move (events), mark), quillmere::CyclePlayer::atOnce);
    }

    static double ppqAt (int64_t sample) { return static_cast<double> (sample) * bpm / 60.0 / sampleRate; }

    void block (int numSamples, const quillmere::PlayPosition& position)
    {
        player.process (numSamples, position, settings);
        for (int32_t i = 0; i < player.outputCount; ++i)
        {
            const auto& m = player.output[static_cast<size_t> (i)];
            played.push_back ({ clock + m.sampleOffset, m.noteOn, m.pitch, m.controller, m.channel, m.level });
        }
        clock += numSamples;
    }

    // The player's own clock.
    void freeBlock (int numSamples)
    {
        settings.freeRunning = true;
        block (numSamples, { bpm, 0.0, false, true });
    }

    // A playing host at the given position (in samples on the harness's clock).
    void hostBlock (int numSamples, int64_t hostSample)
    {
        settings.freeRunning = false;
        block (numSamples, { bpm, ppqAt (hostSample), true, true });
    }

    void stoppedBlock (int numSamples)
    {
        settings.freeRunning = false;
        block (numSamples, { bpm, 0.0, false, true });
    }

    void freeBlocks (int64_t total, int blockSize)
    {
        for (int64_t done = 0; done < total; done += blockSize)
            freeBlock (static_cast<int> (std::min<int64_t> (blockSize, total - done)));
    }

    void hostBlocks (int64_t fromHostSample, int64_t total, int blockSize)
    {
        for (int64_t done = 0; done < total; done += blockSize)
            hostBlock (static_cast<int> (std::min<int64_t> (blockSize, total - done)), fromHostSample + done);
    }

    std::vector<Played> noteOns() const { return only (true); }
    std::vector<Played> noteOffs() const { return only (false); }

    std::vector<Played> only (bool on) const
    {
        std::vector<Played> result;
        for (const auto& p : played)
            if (p.noteOn == on && p.controller < 0)
                result.push_back (p);
        return result;
    }

    std::vector<int64_t> noteOnSamples() const
    {
        std::vector<int64_t> samples;
        for (const auto& p : noteOns())
            samples.push_back (p.sample);
        return samples;
    }
};

// A note-on by where and what it plays, for comparing whole runs at once.
struct NoteOn
{
    int64_t sample;
    int32_t pitch;
    bool operator== (const NoteOn& o) const { return sample == o.sample && pitch == o.pitch; }
};

inline std::ostream& operator<< (std::ostream& out, const NoteOn& n)
{
    return out << n.pitch << "@" << n.sample;
}

inline std::vector<NoteOn> noteOns (const PlayerHarness& h)
{
    std::vector<NoteOn> result;
    for (const auto& p : h.noteOns())
        result.push_back ({ p.sample, p.pitch });
    return result;
}

} // namespace ostinel::test
