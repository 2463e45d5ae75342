#pragma once

#include "language/PlayedGround.h"

#include <array>
#include <cstdint>

namespace quillmere
{

// How fast the song moves under a playing host, judged once a block from where the host says the
// blocks start. Most hosts report the tempo truly; inside a tempo ramp some give every block the
// tempo at the ramp's start while their positions follow the ramp. There the blocks' starts, not
// the reported tempo, tell how fast the song moves, and a block that starts where that pace put it
// goes on from the last one.
class HostPace
{
public:
    void reset() noexcept;

    struct Judgement
    {
        // A block that moves at the tempo told, judged against nothing but that tempo.
        static Judgement steady (double toldBeatsPerSample, double tolerance) noexcept;

        // Whether a block that starts `moved` quarter notes after where the last one ended (before it
        // when negative) goes on from it: where the tempo told or the pace the last blocks showed put
        // it, within the tolerance; a little further while the host's positions part from its tempo;
        // and, where no pace was seen yet since a start, a jump or a new tempo, at half to twice the
        // pace counted.
        bool goesOn (double moved) const noexcept;

        // Whether a block of `numSamples` from `start` ends on `point`, at the tempo told or at the
        // pace the blocks showed, or would pass it by a little, which a host that ends its blocks
        // there never does.
        bool endsOn (double start, int numSamples, double point) const noexcept;

        double beatsPerSample;  // the pace to play the block at
        double told;
        double measured;        // what the blocks' starts showed; 0 for nothing
        double tolerance;       // how far a position a host reports may stray, in quarter notes
        double toldOffset;      // where the tempo told put the block, from where the last one ended
        double measuredOffset;  // where the pace measured before it put the block
        double behind;          // a wider range, where one applies
        double ahead;
        double endReach;        // how far from a point a block's end may lie and end on it
        double passReach;       // how far past a point a block from before it may reach and end on it
        bool toldCounts;        // the tempo told and the pace measured may put a block's end there too
    };

    // A block that follows the host from `ppq` as reported, `numSamples` long, at the reported
    // tempo's `toldBeatsPerSample`; `playingOn` when the last block that played followed the host
    // too. `tolerance` is how far a position a host reports may stray, in quarter notes.
    Judgement judge (double ppq, int numSamples, double toldBeatsPerSample, bool playingOn, double tolerance) noexcept;

    // What the block judged last came to: whether it went on from the one before. Blocks of no
    // samples cover no time and are neither judged nor told.
    void played (bool wentOn) noexcept;

private:
    struct Start
    {
        double ppq;
        int64_t sample;  // counted from the first block of the run
    };

    static constexpr int kept = 32;

    Judgement fromTheLastBlock (double toldBeatsPerSample, double tolerance) const noexcept;
    void measure (double ppq, double toldBeatsPerSample, double tolerance) noexcept;
    static bool likely (double beatsPerSample, double toldBeatsPerSample) noexcept;
    double paceAhead (int from, const Start& now) const noexcept;
    int reference (double ppq) const noexcept;

    // The starts of the blocks that went on from each other at one reported tempo, oldest first.
    std::array<Start, kept> starts {};
    int count = 0;
    int64_t samplesInRun = 0;
    double runTempo = 0.0;  // the reported beats per sample of the run

    double judgedPpq = 0.0;
    int judgedSamples = 0;
    double judgedTempo = 0.0;
    double judgedTolerance = 0.0;
    bool judgedNewRun = true;
    bool judgedNewTempo = false;  // the host played on and told a new tempo after parting from the last

    double pace = 0.0;       // of the block judged last
    bool fromStarts = false; // that pace was measured from the blocks' starts
    double measured = 0.0;   // the pace the starts showed up to the block judged last; 0 for none
    int lastSamples = 0;
    double lastPace = 0.0;   // of the last block played
    double lastMeasured = 0.0;

    // How far the pace of each of the last blocks of the run was off, as a share of the block: a
    // ramp that steepens changes it over a few blocks.
    static constexpr int errorsKept = 4;
    std::array<double, errorsKept> errors {};
    int nextError = 0;
    double judgedError = 0.0;

    PlayedGround ground;
    int64_t samplesOnGround = 0;  // since the ground played last began
    bool fromGround = false;    // the block judged last lies wholly on ground played before
    bool groundParted = false;  // and the host's positions parted from its tempo there
    bool lastFromGround = false;
    bool lastGroundParted = false;
};

} // namespace quillmere
