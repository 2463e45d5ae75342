/*
 * Times the processor's whole processBlock on a busy four-layer pattern with swing, drift and
 * humanise set, once with audition off and once with it on. A MovingPlayHead stands in for the
 * host, and its ppq position moves on by one block's worth of beats before each call. Parameters
 * and the pattern are set before prepareToPlay. Wall-clock time over the whole loop becomes a
 * percentage of the blocks' real-time length.
 */
#include "MovingPlayHead.h"
#include "processor/OstinelProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;
constexpr double blockSeconds = blockSize / rate;

// Parameters take values in 0 to 1, so the plain value is first mapped through the parameter's own
// range.
void setPlain (OstinelProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A busy pattern (four layers, chords, feel on) played at 120 bpm in 512-sample blocks;
// "budget_percent" is one block's processing time as a percentage of the block's real time.
void processBusyBlocks (benchmark::State& state, bool audition)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    MovingPlayHead playHead (bpm);

    OstinelProcessor processor;
    processor.setPlayHead (&playHead);
    setPlain (processor, "swing", 0.6f);
    setPlain (processor, "drift", 0.3f);
    setPlain (processor, "humanise", 0.4f);
    setPlain (processor, "audition", audition ? 1.0f : 0.0f);
    processor.setPattern ("chords = <c3'maj7 a2'min7>\n"
                          "[0 2 4 <6 7>, c3'maj7'drop2 ~ e3'min& ~, bd*4, hh*8 ~ sn]");
    // A pattern that fails to compile marks the benchmark skipped, with the compiler's message.
    if (processor.compileSnapshot().errorMessage.isNotEmpty())
        state.SkipWithError (processor.compileSnapshot().errorMessage.toRawUTF8());
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    // Reserves room for the MIDI events the busy pattern produces, so the buffer does not need to
    // grow inside the timed loop.
    midi.ensureSize (16 * 1024);
    double ppq = 0.0;

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        playHead.info.setPpqPosition (ppq);
        midi.clear();
        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (audio.getReadPointer (0));
        // 512 samples at 120 bpm and 44.1 kHz move the position on by about 0.0232 beats.
        ppq += blockSize * bpm / 60.0 / rate;
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // Same measure as the audition synth's: wall time over the number of blocks times 11.6 ms,
    // times 100.
    state.counters["budget_percent"] = 100.0 * elapsed.count() / (static_cast<double> (state.iterations()) * blockSeconds);
}

void busyPatternAuditionOff (benchmark::State& state) { processBusyBlocks (state, false); }
void busyPatternAuditionOn (benchmark::State& state) { processBusyBlocks (state, true); }
} // namespace

BENCHMARK (busyPatternAuditionOff);
BENCHMARK (busyPatternAuditionOn);
