#include "language/HostPace.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{
namespace
{
// The pace is measured over the starts of about the last quarter note: long enough that positions
// rounded to ticks tell it to a few parts in a thousand, short enough to follow a steep ramp.
constexpr double measuredSpan = 0.25;
// Shorter than this, rounded positions tell no pace worth having.
constexpr double shortestMeasure = 1.0 / 64.0;
// A measured pace lies within this factor of the reported tempo; beyond it the host did not play on.
constexpr double largestLag = 4.0;
// While the positions part from the tempo told, a block may start this share of the last block's
// length away from where it ended and still go on from it: a ramp steep enough to outrun the pace
// measured changes it less than that from one block to the next.
constexpr double paceDrift = 1.0 / 8.0;
} // namespace

HostPace::Judgement HostPace::Judgement::steady (double toldBeatsPerSample, double tolerance) noexcept
{
    return { toldBeatsPerSample, toldBeatsPerSample, 0.0, tolerance, 0.0, 0.0, 0.0, tolerance, tolerance };
}

bool HostPace::Judgement::goesOn (double moved) const noexcept
{
    return std::abs (moved - toldOffset) <= tolerance || std::abs (moved - measuredOffset) <= tolerance
           || (moved >= -behind && moved <= ahead);
}

bool HostPace::Judgement::endsOn (double start, int numSamples, double point) const noexcept
{
    const auto near = [&] (double beatsPerSample, double within)
    { return beatsPerSample > 0.0 && std::abs (start + numSamples * beatsPerSample - point) <= within; };
    // A host that ends its blocks on the point never moves past it within a block: a block from before
    // it that would pass it, by less than the pace can part from the one played at, ends there.
    const double past = start + numSamples * beatsPerSample - point;
    const bool passes = start < point && past > 0.0 && past <= tolerance + paceDrift * numSamples * beatsPerSample;
    return near (told, tolerance) || near (measured, tolerance) || near (beatsPerSample, tolerance + endSlack) || passes;
}

void HostPace::reset() noexcept
{
    *this = {};
}

HostPace::Judgement HostPace::judge (double ppq, int numSamples, double toldBeatsPerSample, bool playingOn,
                                     double tolerance) noexcept
{
    judgedPpq = ppq;
    judgedSamples = numSamples;
    judgedTempo = toldBeatsPerSample;
    judgedNewRun = ! playingOn || count == 0 || toldBeatsPerSample != runTempo;

    auto judgement = Judgement::steady (toldBeatsPerSample, tolerance);
    if (! judgedNewRun)
    {
        judgement = fromTheLastBlock (toldBeatsPerSample, tolerance);
        const double lastEnd = starts[static_cast<size_t> (count - 1)].ppq + lastSamples * lastPace;
        // Nothing is measured across a jump.
        judgedNewRun = ! judgement.goesOn (ppq - lastEnd);
    }

    if (judgedNewRun)
    {
        // A new tempo is taken as told; under the same one a pace measured before a jump still holds.
        fromStarts = fromStarts && toldBeatsPerSample == runTempo;
        pace = fromStarts ? lastPace : toldBeatsPerSample;
        measured = 0.0;
        judgement = Judgement::steady (toldBeatsPerSample, tolerance);
        judgement.beatsPerSample = pace;
        return judgement;
    }

    measure (ppq, toldBeatsPerSample, tolerance);
    judgement.beatsPerSample = pace;
    judgement.measured = measured;
    judgement.endSlack = fromStarts ? paceDrift * numSamples * pace : 0.0;
    return judgement;
}

// Where the block may start to go on from the last one.
HostPace::Judgement HostPace::fromTheLastBlock (double toldBeatsPerSample, double tolerance) const noexcept
{
    auto judgement = Judgement::steady (toldBeatsPerSample, tolerance);
    judgement.toldOffset = lastSamples * (toldBeatsPerSample - lastPace);
    judgement.measuredOffset = lastMeasured > 0.0 ? lastSamples * (lastMeasured - lastPace) : judgement.toldOffset;
    const double lastBeats = lastSamples * lastPace;
    if (lastMeasured <= 0.0)
    {
        judgement.behind = tolerance + 0.5 * lastBeats;
        judgement.ahead = tolerance + lastBeats;
    }
    else if (fromStarts)
    {
        judgement.behind = judgement.ahead = tolerance + paceDrift * lastBeats;
    }
    return judgement;
}

// The pace the run's starts show up to this block's, and whether it parts from the tempo told by
// more than two positions a rounding host reports can stray from each other: half the tolerance. A
// ramp that began while playing shows so a block or two sooner than at the whole tolerance.
void HostPace::measure (double ppq, double toldBeatsPerSample, double tolerance) noexcept
{
    const Start& from = reference (ppq);
    const auto samples = static_cast<double> (samplesInRun - from.sample);
    const double span = ppq - from.ppq;
    const double told = samples * toldBeatsPerSample;
    const double shown = told >= shortestMeasure && span > 0.0 ? span / samples : 0.0;
    const bool likely = shown <= largestLag * toldBeatsPerSample && shown * largestLag >= toldBeatsPerSample;
    measured = likely ? shown : 0.0;
    if (measured > 0.0)
        fromStarts = std::abs (span - told) > 0.5 * tolerance;
    pace = measured > 0.0 ? (fromStarts ? measured : toldBeatsPerSample) : lastPace;
}

void HostPace::played (bool wentOn) noexcept
{
    if (! wentOn || judgedNewRun)
    {
        count = 0;
        samplesInRun = 0;
        runTempo = judgedTempo;
    }
    if (count == kept)
    {
        std::move (starts.begin() + 1, starts.end(), starts.begin());
        --count;
    }
    starts[static_cast<size_t> (count++)] = { judgedPpq, samplesInRun };
    samplesInRun += judgedSamples;
    lastSamples = judgedSamples;
    lastPace = pace;
    lastMeasured = measured;
}

// The oldest start of the run within the measured span before `ppq`, else the newest.
const HostPace::Start& HostPace::reference (double ppq) const noexcept
{
    for (int i = 0; i < count - 1; ++i)
        if (ppq - starts[static_cast<size_t> (i)].ppq <= measuredSpan)
            return starts[static_cast<size_t> (i)];
    return starts[static_cast<size_t> (count - 1)];
}

} // namespace quillmere
