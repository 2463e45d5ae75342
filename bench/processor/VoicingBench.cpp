// The vocabulary's passes over each played cycle, on the largest lists the player renders.

#include "vocabulary/DegreeResolution.h"
#include "vocabulary/Voicings.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr size_t cycleEvents = 1024;
constexpr size_t chordEvents = 128;
constexpr size_t notesPerChord = 16;

// Chords of sixteen degree words at evenly spaced starts, their tones side by side as a chord word renders them.
quillmere::EventList fullCycle (size_t events)
{
    quillmere::EventList list (events);
    const size_t chords = events / notesPerChord;
    for (size_t i = 0; i < events; ++i)
    {
        quillmere::Event event;
        event.start = double (i / notesPerChord) / double (chords);
        event.length = 1.0 / double (chords);
        event.pitch = 512 + int32_t (i % notesPerChord) * 2 - 8;
        list.add (event);
    }
    return list;
}

void resolveDegreesAgainstChords (benchmark::State& state)
{
    ostinel::Reading reading;
    auto chords = fullCycle (chordEvents);
    ostinel::resolveDegrees (chords, reading, nullptr);
    const auto cycle = fullCycle (cycleEvents);
    quillmere::EventList list (cycleEvents);

    for (auto _ : state)
    {
        list = cycle;
        ostinel::resolveDegrees (list, reading, &chords);
        benchmark::DoNotOptimize (list.events.data());
    }
}
BENCHMARK (resolveDegreesAgainstChords);

void voiceEveryChord (benchmark::State& state)
{
    ostinel::Reading reading;
    reading.voicing = int32_t (state.range (0));
    reading.inversion = 1;
    auto cycle = fullCycle (cycleEvents);
    ostinel::resolveDegrees (cycle, reading, nullptr);
    quillmere::EventList list (cycleEvents);

    for (auto _ : state)
    {
        list = cycle;
        ostinel::applyVoicing (list, reading);
        benchmark::DoNotOptimize (list.events.data());
    }
}
BENCHMARK (voiceEveryChord)->Arg (2)->Arg (7)->Arg (11);

} // namespace
