#pragma once

#include "ProcessorFixture.h"

#include <vector>

namespace ostinel::test
{
// A processor whose timer the test runs by hand, one tick per block of a playing host, with
// cycles of one beat (22050 samples at 120 bpm).
class TimerFixture : public ProcessorFixture
{
public:
    static constexpr int64_t samplesPerCycle = 22050;

    TimerFixture() { setParameter ("cycle", 0.0f); }

    void tick() { processor->timerTick(); }

    // Plays up to the start of the given cycle, ticking after every block, and returns what was sent.
    std::vector<TimedMessage> playTickingUntil (int64_t cycle)
    {
        std::vector<TimedMessage> all;
        while (samples < cycle * samplesPerCycle)
        {
            const auto n = static_cast<int> (std::min<int64_t> (blockSize, cycle * samplesPerCycle - samples));
            auto block = process (n);
            all.insert (all.end(), block.begin(), block.end());
            tick();
        }
        return all;
    }

    // The notes that started in each cycle, counted from the first processed sample.
    static std::vector<std::vector<int>> notesByCycle (const std::vector<TimedMessage>& messages, int64_t cycles)
    {
        std::vector<std::vector<int>> notes (static_cast<size_t> (cycles));
        for (const auto& m : noteOns (messages))
            if (const auto cycle = m.time / samplesPerCycle; cycle < cycles)
                notes[static_cast<size_t> (cycle)].push_back (m.message.getNoteNumber());
        return notes;
    }

    // A state saved by another instance with one-beat cycles, holding the text given.
    static juce::MemoryBlock stateSavedWith (const juce::String& text)
    {
        OstinelProcessor other;
        setParameterOf (other, "cycle", 0.0f);
        other.setPattern (text);
        juce::MemoryBlock state;
        other.getStateInformation (state);
        return state;
    }

    void setState (const char* property, const juce::var& value)
    {
        processor->stateProperties.setProperty (property, value, nullptr);
    }
};
} // namespace ostinel::test
