#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// A song whose tempo ramps from one value to another over some beats, holding the first before and
// the last after, as a host plays it: in small steps between blocks, each block moving at the tempo
// where it starts. Some hosts report that tempo with each block; others, inside the ramp, the tempo
// at its start, while their positions follow the ramp.
namespace ostinel::test
{

struct TempoRamp
{
    double fromBpm;
    double toBpm;
    double overBeats;
    double fromPpq = 0.0;  // where the ramp begins

    double endPpq() const { return fromPpq + overBeats; }

    double tempoAt (double ppq) const
    {
        return fromBpm + (toBpm - fromBpm) * std::clamp ((ppq - fromPpq) / overBeats, 0.0, 1.0);
    }

    // What a host tells a block starting at `ppq`: the tempo it moves at, or, when the host lags,
    // the ramp's first tempo until the ramp ends.
    double toldAt (double ppq, bool lags) const { return lags && ppq < endPpq() ? fromBpm : tempoAt (ppq); }

    // How many samples the block holding the note at `notePpq` goes on after the note's sample, when
    // the host plays blocks of `blockSize` from `startPpq`.
    int samplesAfterTheNote (double startPpq, double sampleRate, int blockSize, double notePpq) const
    {
        for (double ppq = startPpq;;)
        {
            const double beatsPerSample = tempoAt (ppq) / 60.0 / sampleRate;
            const double end = ppq + blockSize * beatsPerSample;
            if (notePpq < end)
                return blockSize - static_cast<int> (std::ceil ((notePpq - ppq) / beatsPerSample - 1e-9));
            ppq = end;
        }
    }

    // How many samples a host that plays blocks of `blockSize` from `from` plays until it passes `to`.
    int64_t samplesRollingPast (double from, double to, double sampleRate, int blockSize) const
    {
        int64_t samples = 0;
        for (double ppq = from; ppq < to; ppq += blockSize * tempoAt (ppq) / 60.0 / sampleRate)
            samples += blockSize;
        return samples;
    }

    // Where a block of `blockSize` starts so that `beat` lies `before` samples before its end.
    double startPuttingBeforeTheEnd (double beat, double sampleRate, int blockSize, int before) const
    {
        double start = beat;
        for (int step = 0; step < 32; ++step)
            start = beat - (blockSize - before) * tempoAt (start) / 60.0 / sampleRate;
        return start;
    }

    // A start at `near`, or up to a block before or an eighth of one after it, from which the block
    // holding the note at `notePpq` ends `samplesAfter` samples after the note: the boundaries move by
    // a sample as the start does.
    double startEndingTheBlock (double near, double sampleRate, int blockSize, double notePpq, int samplesAfter) const
    {
        const double beatsPerSample = tempoAt (near) / 60.0 / sampleRate;
        double start = near;
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            const int off = samplesAfterTheNote (start, sampleRate, blockSize, notePpq) - samplesAfter;
            if (off == 0)
                break;
            start -= off * beatsPerSample;
        }
        return start;
    }
};

} // namespace ostinel::test
