#include "language/PlayedGround.h"

#include <gtest/gtest.h>

#include <cmath>

using quillmere::PlayedGround;

// The ground a host went over tells how fast a block moves where it lands: the tempo told where the
// host moved at it, the pace that puts the block's end where the host went where it did not, and
// nothing where it never went under the tempo told now.

namespace
{
constexpr double told = 120.0 / 60.0 / 48000.0;
constexpr double tolerance = 1.0 / 960.0;

// Blocks of `blockSize` from `from` to `to`, each moving at the tempo where it starts: `bpmAt`.
template <typename Tempo>
void playOver (PlayedGround& ground, double from, double to, int blockSize, Tempo bpmAt)
{
    int64_t sample = 0;
    for (double ppq = from; ppq < to; ppq += blockSize * bpmAt (ppq) / 60.0 / 48000.0, sample += blockSize)
        ground.mark (ppq, sample, told, sample == 0, tolerance);
}

double steady (double) { return 120.0; }
double ramp (double ppq) { return 120.0 + 60.0 * std::clamp (ppq - 2.0, 0.0, 2.0); }  // to 240 over beats 2 to 4
} // namespace

TEST (PlayedGround, WhereTheHostMovedAtTheTempoToldThatTempoHoldsExactly)
{
    PlayedGround ground;
    playOver (ground, 0.0, 8.0, 512, steady);
    for (const double at : { 0.0, 1.003, 4.5, 7.9 })
    {
        const auto pace = ground.over (at, 512, told, tolerance);
        EXPECT_EQ (pace.beatsPerSample, told) << at;
        EXPECT_FALSE (pace.parted) << at;
    }
}

TEST (PlayedGround, InsideARampTheBlockEndsWhereTheHostWent)
{
    PlayedGround ground;
    playOver (ground, 0.0, 6.0, 64, ramp);
    // A block of 1000 samples from 3.0: where a host moving as the ramp does puts its end.
    double end = 3.0;
    for (int sample = 0; sample < 1000; ++sample)
        end += ramp (end) / 60.0 / 48000.0;
    const auto pace = ground.over (3.0, 1000, told, tolerance);
    EXPECT_TRUE (pace.parted);
    EXPECT_NEAR (3.0 + 1000 * pace.beatsPerSample, end, 0.0002);
    EXPECT_EQ (pace.samplesCovered, 1000.0);
}

TEST (PlayedGround, TellsNothingWhereTheHostNeverWentUnderTheTempoToldNow)
{
    PlayedGround ground;
    playOver (ground, 2.0, 4.0, 512, ramp);
    struct Case
    {
        double at;
        double tempo;
    };
    for (const auto& c : { Case { 1.0, told }, Case { 5.0, told }, Case { 3.0, 2.0 * told } })
        EXPECT_EQ (ground.over (c.at, 512, c.tempo, tolerance).beatsPerSample, 0.0) << c.at;
    // A block that runs past the ground's end goes on at the pace of its last stretch.
    const auto nearTheEnd = ground.over (3.9, 4096, told, tolerance);
    EXPECT_GT (nearTheEnd.beatsPerSample, 1.9 * told);
    EXPECT_LT (nearTheEnd.samplesCovered, 4096.0);
}

TEST (PlayedGround, TheLatestPassOverAPlaceTellsItsPaceAndTheOldestGroundGivesWay)
{
    PlayedGround ground;
    playOver (ground, 2.0, 4.0, 512, ramp);
    playOver (ground, 2.0, 4.0, 512, [] (double ppq) { return 240.0 - 60.0 * std::clamp (ppq - 2.0, 0.0, 2.0); });
    EXPECT_GT (ground.over (2.1, 512, told, tolerance).beatsPerSample, 1.8 * told);

    // Many more passes than the ground holds: the latest still answers.
    for (int pass = 0; pass < 40; ++pass)
        playOver (ground, 2.0, 4.0, 64, ramp);
    EXPECT_NEAR (ground.over (2.1, 512, told, tolerance).beatsPerSample, ramp (2.1) / 120.0 * told, 0.01 * told);
}

TEST (PlayedGround, GroundForgottenFromAPlaceOnTellsNothingThereButTheLatestRunStillDoes)
{
    PlayedGround ground;
    playOver (ground, 0.0, 4.0, 512, ramp);
    playOver (ground, 0.0, 2.5, 512, ramp);  // the latest run, not yet past 2.5
    ground.forgetFrom (2.2);
    EXPECT_GT (ground.over (1.0, 512, told, tolerance).beatsPerSample, 0.0);
    EXPECT_GT (ground.over (2.3, 512, told, tolerance).beatsPerSample, 0.0);  // the latest run went there
    EXPECT_EQ (ground.over (3.0, 512, told, tolerance).beatsPerSample, 0.0);
}

TEST (PlayedGround, WhereTheHostToldAnotherTempoFurtherOnABlockEndsWhereTheHostWent)
{
    // Told and played at 120 bpm to beat 4, where each block of 500 samples starts on a 48th note,
    // and at 60 from there on, the ground going on.
    PlayedGround ground;
    int64_t sample = 0;
    for (double ppq = 0.0; ppq < 8.0; sample += 500)
    {
        const double bpm = ppq < 4.0 - 1e-9 ? 120.0 : 60.0;
        ground.mark (ppq, sample, bpm / 60.0 / 48000.0, sample == 0, tolerance);
        ppq += 500 * bpm / 60.0 / 48000.0;
    }
    // A block told 120 from a 48th before beat 4 moves half of its samples at half that pace.
    const auto pace = ground.over (4.0 - 1.0 / 48.0, 1000, told, tolerance);
    EXPECT_TRUE (pace.parted);
    EXPECT_NEAR (pace.beatsPerSample, 0.75 * told, 0.001 * told);
}
