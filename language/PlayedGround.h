#pragma once

#include <array>
#include <cstdint>

namespace quillmere
{

// The ground a playing host went over, as the starts of blocks that went on from each other showed
// it: places in the song, each with the sample it was reached at along its run. A loop plays the
// same ground again and again, and a host may jump back to where it played before. Where its
// positions parted from the tempo it told, as inside a ramp a host tells the first tempo of, that
// ground is better evidence of how fast the song moves there than the tempo told or the last pace
// seen.
class PlayedGround
{
public:
    // Forgets the ground from `ppq` on that runs before the latest went over: where the song's tempo
    // changed since, it no longer holds, while the latest run went over it as it is now.
    void forgetFrom (double ppq) noexcept;

    // The start of a block that went on from the last one, or began a run, `sample` samples into
    // that run, told `toldBeatsPerSample`; a run may go on across a new tempo told. `tolerance` is how
    // far a position a host reports may stray, in quarter notes.
    void mark (double ppq, int64_t sample, double toldBeatsPerSample, bool runStarts, double tolerance) noexcept;

    struct Pace
    {
        double beatsPerSample = 0.0;  // 0 where the ground tells nothing
        double samplesCovered = 0.0;  // how much of the block lies on ground played before
        bool parted = false;          // the host's positions parted from the tempo told there
    };

    // How fast a block of `numSamples` from `ppq`, told `toldBeatsPerSample`, moves by the ground
    // played before from a place told the same tempo: the tempo told where the host moved at it all
    // over the block, else the pace that puts the block's end where the ground does. Past the
    // ground's end the pace goes on as on its last stretch.
    Pace over (double ppq, int numSamples, double toldBeatsPerSample, double tolerance) const noexcept;

private:
    struct Point
    {
        double ppq;
        int64_t sample;
        double told;
        bool runStarts;
    };

    static constexpr int capacity = 1024;

    const Point& at (int i) const noexcept;
    Point& at (int i) noexcept;
    bool joined (int i) const noexcept;
    static bool atTheTempoTold (const Point& from, const Point& to, double tolerance) noexcept;

    // Oldest first, in a ring: once full, the oldest ground gives way.
    std::array<Point, capacity> points {};
    int oldest = 0;
    int count = 0;
};

} // namespace quillmere
