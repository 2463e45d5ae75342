#include "language/PlayedGround.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{
namespace
{
// Places closer than this keep only the later one: a steady ramp changes its pace too little over
// a thirty-second note for a place between to matter, and the ground then holds a few bars of it.
constexpr double closest = 1.0 / 32.0;
} // namespace

void PlayedGround::forgetFrom (double ppq) noexcept
{
    int latestRun = count - 1;
    while (latestRun > 0 && ! at (latestRun).runStarts)
        --latestRun;
    // A place forgotten ends every stretch that reaches it.
    for (int i = 0; i < latestRun; ++i)
        if (at (i).ppq >= ppq)
            at (i) = { at (i).ppq, at (i).sample, 0.0, true };
}

const PlayedGround::Point& PlayedGround::at (int i) const noexcept
{
    return points[static_cast<size_t> ((oldest + i) % capacity)];
}

PlayedGround::Point& PlayedGround::at (int i) noexcept
{
    return points[static_cast<size_t> ((oldest + i) % capacity)];
}

// Whether the host went from place i to the next in one run.
bool PlayedGround::joined (int i) const noexcept
{
    return i + 1 < count && ! at (i + 1).runStarts;
}

// Whether the host moved from one place to the other at the tempo it told, within what two rounded
// positions may stray from each other.
bool PlayedGround::atTheTempoTold (const Point& from, const Point& to, double tolerance) noexcept
{
    const auto samples = static_cast<double> (to.sample - from.sample);
    return std::abs (to.ppq - from.ppq - samples * from.told) <= 0.5 * tolerance;
}

void PlayedGround::mark (double ppq, int64_t sample, double toldBeatsPerSample, bool runStarts, double tolerance) noexcept
{
    const Point point { ppq, sample, toldBeatsPerSample, runStarts };
    if (! runStarts && count > 0)
    {
        // A rounding host may report a start a little before the last one while it plays on.
        if (ppq <= at (count - 1).ppq)
            return;
        // The place between two that lie close, or that the host moved between at the tempo it told,
        // says nothing the two do not.
        if (count > 1 && joined (count - 2))
        {
            const Point& before = at (count - 2);
            const bool steady = atTheTempoTold (before, at (count - 1), tolerance) && atTheTempoTold (before, point, tolerance);
            if (ppq - before.ppq < closest || steady)
            {
                at (count - 1) = point;
                return;
            }
        }
    }
    if (count == capacity)
    {
        oldest = (oldest + 1) % capacity;
        --count;
    }
    at (count++) = point;
}

PlayedGround::Pace PlayedGround::over (double ppq, int numSamples, double toldBeatsPerSample, double tolerance) const noexcept
{
    // The latest stretch played over the place under the same tempo told.
    int i = count - 2;
    for (; i >= 0; --i)
        if (joined (i) && at (i).told == toldBeatsPerSample && at (i).ppq <= ppq && ppq < at (i + 1).ppq)
            break;
    if (i < 0 || numSamples < 1)
        return {};

    const auto sampleAt = [this] (int from, double place)
    {
        const Point& a = at (from);
        const Point& b = at (from + 1);
        return static_cast<double> (a.sample) + (place - a.ppq) / (b.ppq - a.ppq) * static_cast<double> (b.sample - a.sample);
    };
    const auto placeAt = [this] (int from, double sample)
    {
        const Point& a = at (from);
        const Point& b = at (from + 1);
        return a.ppq + (sample - static_cast<double> (a.sample)) / static_cast<double> (b.sample - a.sample) * (b.ppq - a.ppq);
    };

    const double first = sampleAt (i, ppq);
    const double end = first + numSamples;
    bool parted = false;
    for (;; ++i)
    {
        parted = parted || at (i).told != toldBeatsPerSample || ! atTheTempoTold (at (i), at (i + 1), tolerance);
        const auto reached = static_cast<double> (at (i + 1).sample);
        if (reached >= end || ! joined (i + 1))
        {
            const double covered = std::min (reached, end) - first;
            const double pace = parted ? (placeAt (i, end) - ppq) / numSamples : toldBeatsPerSample;
            return { pace, covered, parted };
        }
    }
}

} // namespace quillmere
