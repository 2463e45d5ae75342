#pragma once

#include "language/PlayPosition.h"

#include <optional>

namespace quillmere
{

// Where cycles a bar or more long begin, while the player follows a host. A host gives with each
// block the time signature in force at the block's start, and a signature changes only on a bar
// line; some hosts also report where the bar began, others a number that only looks like it. The
// bars are counted from the song's start, from a change of signature met while playing, or from
// the bar starts a host reports once they have shown themselves to be bar lines.
class BarLines
{
public:
    void reset() noexcept;

    // A bar line at which a cycle begins anew, and whether one of the cycles counted before began
    // there too.
    struct Move
    {
        double line;
        bool cycleBeganThere;
    };

    // One block that follows the host, starting at `ppq`, with cycles `cycleBars` long (0 when they
    // are not bar-long); `continuous` when it goes on from the last block that did. Returns where a
    // cycle begins anew, when the bars moved under a block that goes on from the last one.
    std::optional<Move> follow (const PlayPosition& position, double ppq, int cycleBars, bool continuous,
                                double tolerance) noexcept;

    // Where cycle 0 of bar-long cycles began.
    double origin() const noexcept { return cycleOrigin; }

private:
    std::optional<double> reportedLine (const PlayPosition& position, double ppq, bool continuous,
                                        double tolerance) noexcept;
    void landOn (std::optional<double> reported, double barBeats, double ppq, double tolerance) noexcept;
    std::optional<double> lineMet (std::optional<double> reported, double barBeats, double ppq,
                                   double tolerance) const noexcept;
    Move beginCycleAt (double barLine, double barBeats, int cycleBars, double tolerance) noexcept;

    double line = 0.0;   // a bar line of the bars followed
    double length = 0.0; // their length in quarter notes; 0 before the first block
    double cycleOrigin = 0.0;
    int lastCycleBars = 1;
    double lastStart = 0.0; // of the last block followed
    double lastReport = 0.0;
    double lastReportLength = 0.0;
    bool hasLastReport = false;
    bool reportsTrusted = false;
};

} // namespace quillmere
