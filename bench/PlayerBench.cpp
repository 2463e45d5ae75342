#include "language/CyclePlayer.h"
#include "language/Pattern.h"
#include "language/StructuralNodes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The player's cost per 512-sample block at 44.1 kHz and 120 bpm, with feel on.
// The real-time budget of such a block is 11.6 ms.
namespace
{
using namespace quillmere;

constexpr int blockSize = 512;
constexpr double sampleRate = 44100.0;

// `layers` sequences of `steps` hits, stacked: render order is layer by layer,
// so the sort has real work to do.
std::unique_ptr<Pattern> layeredPattern (int layers, int steps)
{
    std::vector<NodePtr> stackLayers;
    for (int layer = 0; layer < layers; ++layer)
    {
        std::vector<Step> sequence;
        for (int step = 0; step < steps; ++step)
            sequence.push_back ({ makeHit ({ 128 + 36 + (layer * 7 + step) % 48 }, -1), 1.0 });
        stackLayers.push_back (makeSeq (std::move (sequence)));
    }
    return std::make_unique<Pattern> (makeStack (std::move (stackLayers)));
}

PlaySettings feelOn()
{
    PlaySettings settings;
    settings.cycleBeats = 4.0;
    settings.gate = 0.9;
    settings.swing = 0.6;
    settings.groove.count = 2;
    settings.groove.timing[1] = 0.5;
    settings.groove.level[0] = 1.2;
    settings.drift = 0.4;
    settings.humanise = 0.5;
    settings.driftVaries = true;
    settings.freeRunning = true;
    return settings;
}

// Steady playing on the own clock: a 64-event cycle, rendered once every 172 blocks.
void PlayerMeanBlock (benchmark::State& state)
{
    CyclePlayer player;
    player.prepare (sampleRate);
    player.setSource (layeredPattern (1, 64), CyclePlayer::atOnce);
    const auto settings = feelOn();
    const PlayPosition position { 120.0, 0.0, false, true };

    for (auto _ : state)
    {
        player.process (blockSize, position, settings);
        benchmark::DoNotOptimize (player.outputCount);
    }
}

// Every block starts a new cycle of 1024 events: render, shape, sort, then play.
void PlayerCycleStartBlock (benchmark::State& state)
{
    CyclePlayer player;
    player.prepare (sampleRate);
    player.setSource (layeredPattern (16, 64), CyclePlayer::atOnce);
    const auto settings = feelOn();
    PlayPosition position { 120.0, 0.0, true, true };

    for (auto _ : state)
    {
        player.process (blockSize, position, settings);
        benchmark::DoNotOptimize (player.outputCount);
        position.ppq += settings.cycleBeats;
    }
}

} // namespace

BENCHMARK (PlayerMeanBlock);
BENCHMARK (PlayerCycleStartBlock);
