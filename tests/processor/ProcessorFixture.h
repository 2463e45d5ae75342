#pragma once

#include "processor/OstinelProcessor.h"
#include "support/AllocationCounter.h"
#include "tools/StoppedHost.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ostinel::test
{
// A host transport that the test moves by hand.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        return info;
    }

    bool hasPosition = true;
    PositionInfo info;
};

// One MIDI message with its time in samples since the first processed block.
struct TimedMessage
{
    int64_t time = 0;
    juce::MidiMessage message;
};

// One stopped block in a 120 bpm host that counts in this signature, which the processor then keeps.
inline void hearTimeSignature (OstinelProcessor& processor, int numerator, int denominator)
{
    tools::playOneBlockAt (processor, 120.0, { numerator, denominator });
}

// A prepared processor driven block by block through the AudioProcessor interface.
class ProcessorDriver
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 512;

    ProcessorDriver() { restart(); }

    // A new processor at the start of a playing 120 bpm host transport.
    void restart (int preparedBlockSize = blockSize)
    {
        processor.reset();
        processor = std::make_unique<OstinelProcessor>();
        processor->setPlayHead (&playHead);
        ppq = 0.0;
        samples = 0;
        setHost (120.0, true);
        processor->prepareToPlay (rate, preparedBlockSize);
    }

    virtual ~ProcessorDriver()
    {
        processor->releaseResources();
        processor.reset();
    }

    void setHost (double bpm, bool playing)
    {
        playHead.info.setBpm (bpm);
        playHead.info.setIsPlaying (playing);
        playHead.info.setPpqPosition (ppq);
    }

    void setParameter (const char* id, float plainValue)
    {
        setParameterOf (*processor, id, plainValue);
    }

    static void setParameterOf (OstinelProcessor& target, const char* id, float plainValue)
    {
        auto* parameter = target.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    // A new processor holding the pattern at the given "cycle" choice; fails, holding none, when
    // the pattern does not compile.
    ::testing::AssertionResult restartWith (const char* pattern, float cycle)
    {
        restart();
        setParameter ("cycle", cycle);
        if (! processor->compileText (pattern).ok)
            return ::testing::AssertionFailure() << "\"" << pattern << "\" does not compile";
        processor->setPattern (pattern);
        return ::testing::AssertionSuccess();
    }

    // Processes one block at the host position, feeding `input`, and advances the position.
    std::vector<TimedMessage> process (int numSamples = blockSize, const juce::MidiBuffer& input = {})
    {
        playHead.info.setPpqPosition (ppq);
        juce::AudioBuffer<float> audio (2, numSamples);
        juce::MidiBuffer midi (input);
        processor->processBlock (audio, midi);
        lastAudio = audio;

        std::vector<TimedMessage> out;
        for (const auto metadata : midi)
            out.push_back ({ samples + metadata.samplePosition, metadata.getMessage() });

        samples += numSamples;
        if (playHead.info.getIsPlaying())
            ppq += numSamples * playHead.info.getBpm().orFallback (120.0) / 60.0 / rate;
        return out;
    }

    // Processes one block at the host position in buffers the caller reserved, as a host does,
    // and advances the position; returns the heap calls the processor made in it.
    size_t processCountingAllocations (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
    {
        playHead.info.setPpqPosition (ppq);
        size_t allocations = 0;
        {
            AllocationCounter counter;
            processor->processBlock (audio, midi);
            allocations = counter.count();
        }
        samples += audio.getNumSamples();
        if (playHead.info.getIsPlaying())
            ppq += audio.getNumSamples() * playHead.info.getBpm().orFallback (120.0) / 60.0 / rate;
        return allocations;
    }

    std::vector<TimedMessage> processFor (int64_t totalSamples, int numSamples = blockSize)
    {
        std::vector<TimedMessage> all;
        for (int64_t done = 0; done < totalSamples; done += numSamples)
        {
            auto block = process (numSamples);
            all.insert (all.end(), block.begin(), block.end());
        }
        return all;
    }

    static std::vector<TimedMessage> noteOns (const std::vector<TimedMessage>& messages)
    {
        std::vector<TimedMessage> result;
        for (const auto& m : messages)
            if (m.message.isNoteOn())
                result.push_back (m);
        return result;
    }

    // Notes still sounding per (channel, note) after the given messages, counting from zero.
    static std::map<std::pair<int, int>, int> soundingAfter (const std::vector<TimedMessage>& messages)
    {
        std::map<std::pair<int, int>, int> sounding;
        for (const auto& m : messages)
        {
            const std::pair<int, int> key { m.message.getChannel(), m.message.getNoteNumber() };
            if (m.message.isNoteOn())
                ++sounding[key];
            else if (m.message.isNoteOff() && sounding[key] > 0)
                --sounding[key];
        }
        for (auto it = sounding.begin(); it != sounding.end();)
            it = it->second == 0 ? sounding.erase (it) : std::next (it);
        return sounding;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TestPlayHead playHead;
    std::unique_ptr<OstinelProcessor> processor;
    juce::AudioBuffer<float> lastAudio;
    double ppq = 0.0;
    int64_t samples = 0;
};

class ProcessorFixture : public ::testing::Test, public ProcessorDriver
{
};
} // namespace ostinel::test
