#pragma once

#include <algorithm>
#include <cmath>

namespace ostinel::test
{
// How a host reports and loops its transport. Some hosts report each block's position rounded to a
// tick of 1/1920 of a quarter note. A host that plays a loop ends the block that would reach the
// loop's end exactly there and plays the rest of it from the loop's start.
struct HostTransport
{
    static constexpr double tick = 1.0 / 1920.0;

    // The first part of a block of `samples` and whether the loop's start follows it.
    struct Part
    {
        int samples = 0;
        bool wraps = false;
    };

    double reported (double ppq) const { return roundsToTicks ? std::round (ppq / tick) * tick : ppq; }

    Part nextPart (double ppq, int samples, double beatsPerSample) const
    {
        if (! looping || ppq >= loopEnd || samples < 1)
            return { samples, false };

        // A rounding error short of a whole sample still counts as that sample.
        const double untilEnd = std::ceil ((loopEnd - ppq) / beatsPerSample - 1e-6);
        if (untilEnd > samples)
            return { samples, false };
        return { std::max (1, static_cast<int> (untilEnd)), true };
    }

    bool roundsToTicks = false;
    bool looping = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};
} // namespace ostinel::test
