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
// Each half of the span that tells how the pace changes is at least this long.
constexpr double shortestHalf = 1.0 / 16.0;
// While the positions part from the tempo told, a block may start this share of the last block's
// length away from where it ended and still go on from it: a ramp steep enough to outrun the pace
// measured changes it less than that from one block to the next.
constexpr double paceDrift = 1.0 / 8.0;
// A pace measured, or shown by ground played before, may part from the one a block moves at by
// twice what the last few blocks' starts showed of it, and by this share at least.
constexpr double leastPaceError = 1.0 / 128.0;
} // namespace

HostPace::Judgement HostPace::Judgement::steady (double toldBeatsPerSample, double tolerance) noexcept
{
    return { toldBeatsPerSample, toldBeatsPerSample, 0.0, tolerance, 0.0, 0.0, tolerance, tolerance, tolerance, tolerance, true };
}

bool HostPace::Judgement::goesOn (double moved) const noexcept
{
    return std::abs (moved - toldOffset) <= tolerance || std::abs (moved - measuredOffset) <= tolerance
           || (moved >= -behind && moved <= ahead);
}

bool HostPace::Judgement::endsOn (double start, int numSamples, double point) const noexcept
{
    const auto near = [&] (double pace) { return pace > 0.0 && std::abs (start + numSamples * pace - point) <= endReach; };
    // A host that ends its blocks on the point never moves past it within a block: a block from before
    // it that would pass it, by less than the pace can part from the one played at, ends there.
    const double past = start + numSamples * beatsPerSample - point;
    const bool passes = start < point && past > 0.0 && past <= passReach;
    return near (beatsPerSample) || (toldCounts && (near (told) || near (measured))) || passes;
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
    judgedTolerance = tolerance;
    judgedError = 0.0;
    const bool playedOn = playingOn && count > 0;
    const bool newTempo = toldBeatsPerSample != runTempo;
    judgedNewRun = ! playedOn || newTempo;
    // Where the positions parted from the tempo told before, the ground played there tells what
    // that tempo did not; where they did not, as with a host that tells its tempo truly, nothing.
    judgedNewTempo = playedOn && newTempo && (fromStarts || lastGroundParted);

    auto judgement = Judgement::steady (toldBeatsPerSample, tolerance);
    if (playedOn)
    {
        // Judged by the tempo the last block was told: a new one says nothing of where it ended.
        const auto last = fromTheLastBlock (runTempo, tolerance);
        const double lastEnd = starts[static_cast<size_t> (count - 1)].ppq + lastSamples * lastPace;
        const double moved = ppq - lastEnd;
        // How far the pace the last block played at, or the tempo told or the pace measured if either
        // came closer, was off, beyond what rounded positions explain.
        const double off = std::min ({ std::abs (moved), std::abs (moved - last.toldOffset), std::abs (moved - last.measuredOffset) });
        judgedError = std::max (0.0, off - 0.5 * tolerance) / std::max (lastSamples * lastPace, 1e-12);
        if (! newTempo)
        {
            judgement = last;
            // Nothing is measured across a jump.
            judgedNewRun = ! judgement.goesOn (moved);
            // Ground that put the last block's end elsewhere than where the host goes on no longer
            // holds: the song's tempo changed since it was played.
            if (! judgedNewRun && lastFromGround && std::abs (moved) > tolerance)
                ground.forgetFrom (starts[static_cast<size_t> (count - 1)].ppq);
        }
    }

    const auto shown = ground.over (ppq, numSamples, toldBeatsPerSample, tolerance);
    fromGround = shown.samplesCovered >= numSamples - 0.5;
    groundParted = fromGround && shown.parted;
    if (judgedNewRun)
    {
        judgement = Judgement::steady (toldBeatsPerSample, tolerance);
        // A new tempo told says nothing of where the last block ended: the pace it was played at put
        // it there, as far from the host's positions as that pace could be off. Where a ramp ends, a
        // host that told its first tempo inside it tells the one it moves at from then on.
        if (playedOn && newTempo)
        {
            const auto last = fromTheLastBlock (toldBeatsPerSample, tolerance);
            judgement.behind = last.behind;
            judgement.ahead = last.ahead;
        }
        // A new tempo is taken as told; under the same one a pace measured before a jump still holds,
        // unless the ground the block lands on was played before.
        fromStarts = fromStarts && ! newTempo;
        pace = fromStarts ? lastPace : toldBeatsPerSample;
        measured = 0.0;
        if (shown.beatsPerSample > 0.0)
            pace = shown.beatsPerSample;
        judgement.beatsPerSample = pace;
        // No pace is seen yet, unless the ground shows it.
        judgement.passReach = tolerance + (fromGround ? leastPaceError : paceDrift) * numSamples * pace;
        judgement.toldCounts = ! shown.parted;
        return judgement;
    }

    measure (ppq, toldBeatsPerSample, tolerance);
    if (fromGround)
        pace = shown.beatsPerSample;
    judgement.beatsPerSample = pace;
    judgement.measured = measured;
    // A block whose end at its pace lies within how far that pace may be off from a loop's end ends
    // there; a whole block ending further short of it is one the host did not cut, and a piece follows.
    const bool paceShown = fromStarts || groundParted;
    const double largestError = *std::max_element (errors.begin(), errors.end());
    const double error = std::clamp (2.0 * largestError, paceShown ? leastPaceError : 0.0, paceDrift) * numSamples * pace;
    judgement.endReach = tolerance + error;
    // A host never moves past a loop's end within a block, so one that would pass it ends there, by as
    // much as a pace can part in a block: a ramp told by its first tempo that begins a block or two
    // before has shown little or nothing of it in the last blocks' starts.
    judgement.passReach = tolerance + paceDrift * numSamples * pace;
    // Where the positions part from the tempo told, that tempo says nothing of where a block ends.
    judgement.toldCounts = ! paceShown;
    return judgement;
}

// Where the block may start to go on from the last one.
HostPace::Judgement HostPace::fromTheLastBlock (double toldBeatsPerSample, double tolerance) const noexcept
{
    auto judgement = Judgement::steady (toldBeatsPerSample, tolerance);
    judgement.toldOffset = lastSamples * (toldBeatsPerSample - lastPace);
    judgement.measuredOffset = lastMeasured > 0.0 ? lastSamples * (lastMeasured - lastPace) : judgement.toldOffset;
    const double lastBeats = lastSamples * lastPace;
    // Where neither the starts nor ground played before showed the last block's pace, it may have
    // been anything from half to twice the one played.
    if (lastMeasured <= 0.0 && ! lastFromGround)
    {
        judgement.behind = tolerance + 0.5 * lastBeats;
        judgement.ahead = tolerance + lastBeats;
    }
    else if (fromStarts || lastGroundParted)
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
    const Start now { ppq, samplesInRun };
    const int from = reference (ppq);
    const Start& first = starts[static_cast<size_t> (from)];
    const auto samples = static_cast<double> (now.sample - first.sample);
    const double span = now.ppq - first.ppq;
    const double told = samples * toldBeatsPerSample;
    const double shown = told >= shortestMeasure && span > 0.0 ? span / samples : 0.0;
    measured = likely (shown, toldBeatsPerSample) ? shown : 0.0;
    if (measured > 0.0)
        fromStarts = std::abs (span - told) > 0.5 * tolerance;
    if (measured <= 0.0)
        pace = lastPace;
    else if (! fromStarts)
        pace = toldBeatsPerSample;
    else if (const double ahead = paceAhead (from, now); likely (ahead, toldBeatsPerSample))
        pace = ahead;
    else
        pace = measured;
}

bool HostPace::likely (double beatsPerSample, double toldBeatsPerSample) noexcept
{
    return beatsPerSample <= largestLag * toldBeatsPerSample && beatsPerSample * largestLag >= toldBeatsPerSample;
}

// The pace in the middle of the block judged, where it changes steadily inside a ramp: each half of
// the starts since `from` shows the pace in its own middle, and the block lies further on. The pace
// of the whole span lags the block by half the span and half the block, which a steep ramp makes
// worth many samples; rounded positions tell each half's pace to a few parts in a thousand.
double HostPace::paceAhead (int from, const Start& now) const noexcept
{
    if (from + 1 >= count)
        return 0.0;
    const Start& first = starts[static_cast<size_t> (from)];
    const double middle = 0.5 * static_cast<double> (first.sample + now.sample);
    const auto offMiddle = [&] (int i)
    { return std::abs (static_cast<double> (starts[static_cast<size_t> (i)].sample) - middle); };
    int mid = from + 1;
    for (int i = mid + 1; i < count; ++i)
        if (offMiddle (i) < offMiddle (mid))
            mid = i;
    const Start& half = starts[static_cast<size_t> (mid)];
    const auto before = static_cast<double> (half.sample - first.sample);
    const auto after = static_cast<double> (now.sample - half.sample);
    // The song's own positions say how long each half is: inside a ramp the tempo told may be far off.
    if (std::min (half.ppq - first.ppq, now.ppq - half.ppq) < shortestHalf)
        return 0.0;
    const double earlier = (half.ppq - first.ppq) / before;
    const double later = (now.ppq - half.ppq) / after;
    const double change = (later - earlier) / (0.5 * (before + after));
    const double blockMiddle = static_cast<double> (now.sample) + 0.5 * judgedSamples;
    return later + change * (blockMiddle - (static_cast<double> (half.sample) + 0.5 * after));
}

void HostPace::played (bool wentOn) noexcept
{
    const bool runStarts = ! wentOn || judgedNewRun;
    // The ground goes on where the host tells a new tempo, as where a ramp ends; but a block taken to
    // go on from the last one only within the room left for a pace not seen yet shows nothing of how
    // fast the song moved between them.
    const bool groundGoesOn = wentOn && (! judgedNewRun || judgedNewTempo) && judgedError <= paceDrift;
    if (! groundGoesOn)
        samplesOnGround = 0;
    ground.mark (judgedPpq, samplesOnGround, judgedTempo, ! groundGoesOn, judgedTolerance);
    samplesOnGround += judgedSamples;
    errors[static_cast<size_t> (nextError)] = judgedError;
    nextError = (nextError + 1) % errorsKept;
    if (runStarts)
    {
        errors.fill (0.0);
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
    lastFromGround = fromGround;
    lastGroundParted = groundParted;
}

// The oldest start of the run within the measured span before `ppq`, else the newest.
int HostPace::reference (double ppq) const noexcept
{
    for (int i = 0; i < count - 1; ++i)
        if (ppq - starts[static_cast<size_t> (i)].ppq <= measuredSpan)
            return i;
    return count - 1;
}

} // namespace quillmere
