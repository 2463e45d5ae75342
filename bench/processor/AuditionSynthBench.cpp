/*
 * Measures the audition synth's cost per 512-sample block at 44.1 kHz for held pitched notes and
 * drum hits. The result is the share of each block's real-time length spent rendering it.
 */
#include "processor/AuditionSynth.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
// 512 / 44100 is about 11.6 ms.
constexpr double blockSeconds = blockSize / rate;

// Renders 512-sample blocks at 44.1 kHz with `pitched` held notes and `drums` drum hits
// started at the top of every block; "budget_percent" is a block's share of its real-time budget.
void renderBlocks (benchmark::State& state, int pitched, int drums)
{
    AuditionSynth synth;
    synth.prepare (rate);
    synth.drumChannel = 10;
    synth.setTone (1);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer drumHits;
    // Drum notes 35, 38, 41 and so on, 32 samples apart on channel 10, the channel set as
    // drumChannel; the same buffer goes into every render, so the hits start again in each block.
    for (int i = 0; i < drums; ++i)
        drumHits.addEvent (juce::MidiMessage::noteOn (10, 35 + i * 3, static_cast<juce::uint8> (100)), i * 32);
    // Pitched notes 48, 50, 52 and so on, started once before the loop and held through every
    // block.
    for (int i = 0; i < pitched; ++i)
        synth.noteOn (48 + i * 2, 100, false);

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        buffer.clear();
        synth.render (buffer, drumHits);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

    // For example, 1000 blocks taking 1.16 s gives 100 * 1.16 / (1000 * 0.0116) = 10 percent.
    state.counters["budget_percent"] =
        100.0 * elapsed.count() / (static_cast<double> (state.iterations()) * blockSeconds);
}

void silentBlock (benchmark::State& state)
{
    renderBlocks (state, 0, 0);
}
void fourNotes (benchmark::State& state)
{
    renderBlocks (state, 4, 0);
}
void sixteenNotes (benchmark::State& state)
{
    renderBlocks (state, 16, 0);
}
void eightDrumsAndEightNotes (benchmark::State& state)
{
    renderBlocks (state, 8, 8);
}
} // namespace

BENCHMARK (silentBlock);
BENCHMARK (fourNotes);
BENCHMARK (sixteenNotes);
BENCHMARK (eightDrumsAndEightNotes);
