/*
 * Times the processor's timer tick while evolve is on. Before each tick, one block of audio is
 * processed with timing paused, so the play-head moves on as in playback and the tick finds new
 * cycles to work on. Each tick is timed twice: by the wall clock and by this thread's processor
 * time. The slowest of each is kept, and the final textVersion is reported as the evolutions
 * count. Parameters, seed and pattern are set before prepareToPlay.
 */
#include "MovingPlayHead.h"
#include "ThreadClock.h"
#include "processor/OstinelProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;

constexpr const char* fourLines = "// bass and drums\n"
                                  "bass = c2 ~ [g2 c3] ~\n"
                                  "chords = <c3'maj a2'min>\n"
                                  "[bd ~ sn ~, bass] hh*4";
constexpr const char* busyProgram = "chords = <c3'maj7 a2'min7>\n"
                                    "[0 2 4 <6 7>, c3'maj7'drop2 ~ e3'min& ~, bd*4, hh*8 ~ sn]";

// One timer tick after each 512-sample block, with evolve every one-beat cycle, so a candidate
// is mutated and compiled in about one tick in five. "worst_ms" is the slowest tick by the wall
// clock, "worst_cpu_ms" by this thread's processor time; the mean is over every tick.
void tickWithEvolve (benchmark::State& state, const char* text)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    MovingPlayHead playHead (bpm);

    OstinelProcessor processor;
    processor.setPlayHead (&playHead);
    // Cycle 0 and evolve 1 give the one-beat cycle with evolve on that the comment above
    // describes.
    processor.setPlainParameterValue ("cycle", 0.0f);
    processor.setPlainParameterValue ("evolve", 1.0f);
    // A fixed seed gives each run the same random draws.
    processor.random.setSeed (1);
    processor.setPattern (text);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    double ppq = 0.0;
    double worst = 0.0, worstCpu = 0.0;

    for (auto _ : state)
    {
        // Only the tick is timed; the block that comes before it is left out of the mean.
        state.PauseTiming();
        playHead.info.setPpqPosition (ppq);
        midi.clear();
        processor.processBlock (audio, midi);
        // Advances by about 0.0232 beats, one 512-sample block at 120 bpm.
        ppq += blockSize * bpm / 60.0 / rate;
        state.ResumeTiming();

        const auto started = std::chrono::steady_clock::now();
        const auto startedCpu = threadMilliseconds();
        // The wall time can exceed the thread time when the thread waits or is switched out, so
        // comparing the two worst values shows which cost came from the tick's own work.
        processor.timerTick();
        worstCpu = std::max (worstCpu, threadMilliseconds() - startedCpu);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        worst = std::max (worst, took.count());
    }

    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    // textVersion is atomic, so it is read with load().
    state.counters["evolutions"] = processor.textVersion.load();
}

void timerTickEvolvingTypicalProgram (benchmark::State& state)
{
    tickWithEvolve (state, fourLines);
}

void timerTickEvolvingBusyProgram (benchmark::State& state)
{
    tickWithEvolve (state, busyProgram);
}
} // namespace

// 2000 ticks cover about 46 beats of play, 2000 times 0.0232.
BENCHMARK (timerTickEvolvingTypicalProgram)->Unit (benchmark::kMicrosecond)->Iterations (2000);
BENCHMARK (timerTickEvolvingBusyProgram)->Unit (benchmark::kMicrosecond)->Iterations (2000);
