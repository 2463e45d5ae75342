#pragma once

#include "language/BarLines.h"
#include "language/HostPace.h"
#include "processor/MidiOutputRules.h"
#include "processor/OstinelProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace ostinel::test
{
// Where the player's clock stands in one block.
struct BlockClock
{
    bool runs = false;  // following a playing host, or on its own clock
    bool followsHost = false;
    double start = 0.0;  // quarter notes at the block's first sample
    double hostStart = 0.0;  // where the host put it, before it is placed on a loop
    bool playsOn = false;  // where the host put it, before it is placed on a loop, the block goes on
    double beatsPerSample = 0.0;
    double cycleBeats = 4.0;
    double anchor = 0.0;  // where cycle 0 began
    int samples = 0;
    quillmere::BarLines bars;  // as they stand after the block
    quillmere::HostPace pace;  // as it stands once the block is judged
    quillmere::HostPace::Judgement judgement {};

    double at (int sample) const { return start + sample * beatsPerSample; }
    double end() const { return at (samples); }
    int64_t cycleAt (double ppq) const { return static_cast<int64_t> (std::floor ((ppq - anchor) / cycleBeats)); }
};

// Works out the player's clock from what the host and the parameters tell the processor, not from
// the player: whose position it follows and how fast, the cycle length, and where cycle 0 began:
// at the last restart, else, for bar-long cycles, where the host's bars put it.
class PlayerClockModel
{
public:
    // Before a block that the processor plays (not one the host bypasses).
    BlockClock next (const OstinelProcessor& processor, const juce::AudioPlayHead::PositionInfo& host, int samples,
                     double sampleRate) const
    {
        const auto& values = processor.values;
        const bool hostSync = ParameterValues::integer (values.sync) == 0;
        double quarterNotesPerBar = 4.0;
        if (const auto signature = host.getTimeSignature(); hostSync && signature)
            quarterNotesPerBar = 4.0 * signature->numerator / signature->denominator;

        BlockClock clock;
        clock.followsHost = hostSync && host.getIsPlaying();
        clock.runs = clock.followsHost || ! hostSync;
        const double bpm = hostSync ? std::max (host.getBpm().orFallback (120.0), 1.0)
                                    : static_cast<double> (ParameterValues::plain (values.tempo));
        clock.beatsPerSample = bpm / 60.0 / sampleRate;
        clock.start = clock.followsHost ? host.getPpqPosition().orFallback (0.0) : ownPpq;
        const int cycle = ParameterValues::integer (values.cycle);
        clock.cycleBeats = std::max (cycleBeatsFor (cycle, quarterNotesPerBar), 0.001);
        clock.samples = samples;
        clock.bars = bars;
        clock.pace = pace;
        const double tolerance = std::max (1.0 / 960.0, 0.5 * clock.beatsPerSample);
        clock.judgement = quillmere::HostPace::Judgement::steady (clock.beatsPerSample, tolerance);
        if (clock.followsHost && samples > 0)
        {
            // How fast the host moves: its blocks' starts tell where its tempo lags them.
            clock.judgement = clock.pace.judge (clock.start, samples, clock.beatsPerSample, ran && followedHost, tolerance);
            clock.beatsPerSample = clock.judgement.beatsPerSample;
            // A block that a looping host ends at its loop's end plays as ending there exactly, and one
            // that jumps to within a tick of the loop's start as starting there.
            clock.hostStart = clock.start;
            clock.playsOn = continues (clock) || (ran && followedHost && clock.judgement.goesOn (clock.start - lastHostEnd));
            const auto loop = host.getLoopPoints();
            if (host.getIsLooping() && loop && clock.judgement.endsOn (clock.start, samples, loop->ppqEnd))
                clock.start = loop->ppqEnd - samples * clock.beatsPerSample;
            else if (host.getIsLooping() && loop && std::abs (clock.start - loop->ppqStart) <= tolerance && ! clock.playsOn)
                clock.start = loop->ppqStart;
            clock.pace.played (continues (clock) && followedHost);

            quillmere::PlayPosition position;
            position.barBeats = quarterNotesPerBar;
            const auto barStart = host.getPpqPositionOfLastBarStart();
            position.hasBarStart = barStart.hasValue();
            position.barStartPpq = barStart.orFallback (0.0);
            clock.bars.follow (position, clock.start, cycleBarsFor (cycle), continues (clock) && followedHost, tolerance);
        }
        clock.anchor = restarted ? anchor : cycleBarsFor (cycle) > 0 ? clock.bars.origin() : 0.0;
        return clock;
    }

    // Whether the block carries on from where the last one the player ran ended: within two ticks of
    // a rounding host, or half a sample at tempos so fast that a tick is shorter, of where the tempo
    // told or the pace the host's blocks showed put it.
    bool continues (const BlockClock& clock) const
    {
        return clock.playsOn || (ran && clock.judgement.goesOn (clock.start - lastEnd));
    }

    // Where the block's new ground begins: a block that starts a little before where the last one
    // ended has been played up to there.
    double newGroundFrom (const BlockClock& clock) const
    {
        return continues (clock) ? std::max (clock.start, lastEnd) : clock.start;
    }

    // After the block; a restart at `restartSample` (-1 for none) begins cycle 0 there.
    void played (const BlockClock& clock, int restartSample)
    {
        // An empty block covers no time: the position it reports, such as a relocation, is judged by
        // the next block that plays, not taken as reached.
        if (clock.runs && clock.samples < 1)
            return;
        ran = clock.runs;
        if (! clock.runs)
            return;
        bars = clock.bars;
        pace = clock.pace;
        followedHost = clock.followsHost;
        if (restartSample >= 0)
        {
            anchor = clock.at (restartSample);
            restarted = true;
        }
        lastEnd = ownPpq = clock.end();
        // A block placed to end on a loop's end that the host did not cut there leaves a piece, which
        // starts where the host's position put its end.
        lastHostEnd = clock.followsHost ? clock.hostStart + clock.samples * clock.beatsPerSample : lastEnd;
    }

    // A block the host bypassed: the next one does not go on from the last one played.
    void skipped() { ran = false; }

    // prepareToPlay starts the own clock and cycle 0 at 0 and forgets the last block and the bars.
    void prepared()
    {
        ownPpq = anchor = 0.0;
        ran = restarted = followedHost = false;
        bars.reset();
        pace.reset();
    }

private:
    double ownPpq = 0.0;
    double anchor = 0.0;  // of the last restart
    double lastEnd = 0.0;
    double lastHostEnd = 0.0;
    bool ran = false;
    bool restarted = false;
    bool followedHost = false;
    quillmere::BarLines bars;
    quillmere::HostPace pace;
};
} // namespace ostinel::test
