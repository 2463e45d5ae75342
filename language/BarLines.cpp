#include "language/BarLines.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{
namespace
{
constexpr double shortestBar = 0.001;

bool onGrid (double x, double gridLine, double gridLength, double tolerance) noexcept
{
    const double bars = (x - gridLine) / gridLength;
    return std::abs (bars - std::round (bars)) * gridLength <= tolerance;
}

// The first line of the grid after `after`.
double firstLineAfter (double gridLine, double gridLength, double after) noexcept
{
    return gridLine + (std::floor ((after - gridLine) / gridLength) + 1.0) * gridLength;
}
} // namespace

void BarLines::reset() noexcept
{
    *this = {};
}

std::optional<BarLines::Move> BarLines::follow (const PlayPosition& position, double ppq, int cycleBars, bool continuous,
                                                double tolerance) noexcept
{
    const double barBeats = std::max (position.barBeats, shortestBar);
    const auto reported = reportedLine (position, ppq, continuous, tolerance);
    // Cycles a beat or two long leave the bars to be counted as single ones.
    cycleBars = std::max (cycleBars, 1);

    std::optional<Move> moved;
    if (! continuous)
        landOn (reported, barBeats, ppq, tolerance);
    else if (const auto met = lineMet (reported, barBeats, ppq, tolerance))
        moved = beginCycleAt (*met, barBeats, cycleBars, tolerance);

    // A change whose bar line is not known leaves the bars counted from where they were.
    length = barBeats;
    lastCycleBars = cycleBars;
    lastStart = ppq;
    return moved;
}

// The cycle that begins at the bar line keeps the number the cycles had reached: the one the old
// cycles began there, or the one after the cycle the line cut short.
BarLines::Move BarLines::beginCycleAt (double barLine, double barBeats, int cycleBars, double tolerance) noexcept
{
    const double oldCycleBeats = lastCycleBars * std::max (length, shortestBar);
    const double cycles = (barLine - cycleOrigin) / oldCycleBeats;
    const bool beganThere = onGrid (barLine, cycleOrigin, oldCycleBeats, tolerance);
    const double number = beganThere ? std::round (cycles) : std::floor (cycles) + 1.0;
    line = barLine;
    cycleOrigin = barLine - number * cycleBars * barBeats;
    return { barLine, beganThere };
}

// A reported bar start counts only where it can be one (at or before the position, less than a bar
// behind it), and only once two of them, a bar apart while playing on, have shown that the host
// reports bar lines: some hosts report the bar's number times four.
std::optional<double> BarLines::reportedLine (const PlayPosition& position, double ppq, bool continuous,
                                              double tolerance) noexcept
{
    const double report = position.barStartPpq;
    const double barBeats = std::max (position.barBeats, shortestBar);
    if (! position.hasBarStart || ! std::isfinite (report) || report > ppq + tolerance ||
        ppq - report >= barBeats + tolerance)
    {
        hasLastReport = false;
        reportsTrusted = false;
        return std::nullopt;
    }

    if (continuous && hasLastReport && std::abs (report - lastReport) > tolerance)
        reportsTrusted = std::abs (report - lastReport - lastReportLength) <= tolerance;

    lastReport = report;
    lastReportLength = barBeats;
    hasLastReport = true;
    return reportsTrusted ? std::optional<double> (report) : std::nullopt;
}

// After a jump or at the start: the host's bars where it reports them. Without them, bars of the
// same length as before go on where they were, unless the jump lands before the bar line they were
// found from; elsewhere they count from the song's start, the one bar line known without the host.
void BarLines::landOn (std::optional<double> reported, double barBeats, double ppq, double tolerance) noexcept
{
    const bool otherBars = std::abs (barBeats - length) > tolerance;
    if (reported)
    {
        // Bars from the song's start, or those already followed, keep their count where they are
        // the host's.
        if (otherBars && onGrid (0.0, *reported, barBeats, tolerance))
            cycleOrigin = 0.0;
        else if (! onGrid (cycleOrigin, *reported, barBeats, tolerance))
            cycleOrigin = *reported;
        line = *reported;
    }
    else if (otherBars || ppq < line - tolerance)
    {
        line = 0.0;
        cycleOrigin = 0.0;
    }
}

// While playing on: a change of signature met since the last block's start lies on the first bar
// line after it, of the host's bars where they are known, else of the bars followed; the host's
// bar start also moves bars that are not the host's when the block meets it.
std::optional<double> BarLines::lineMet (std::optional<double> reported, double barBeats, double ppq,
                                         double tolerance) const noexcept
{
    const double after = lastStart - tolerance;
    if (std::abs (barBeats - length) > tolerance)
    {
        const double met =
            reported ? firstLineAfter (*reported, barBeats, after) : firstLineAfter (line, length, after);
        return met <= ppq + tolerance ? std::optional<double> (met) : std::nullopt;
    }
    if (reported && *reported > after && ! onGrid (cycleOrigin, *reported, barBeats, tolerance))
        return reported;
    return std::nullopt;
}

} // namespace quillmere
