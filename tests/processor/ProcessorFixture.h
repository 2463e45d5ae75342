#pragma once

#include "processor/OstinelProcessor.h"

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

// One stopped block in a host that counts in this signature, which the processor then keeps.
inline void hearTimeSignature (OstinelProcessor& processor, int numerator, int denominator)
{
    TestPlayHead host;
    host.info.setBpm (120.0);
    host.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });

    processor.setPlayHead (&host);
    processor.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
    processor.releaseResources();
    processor.setPlayHead (nullptr);
}

// A prepared processor driven block by block through the AudioProcessor interface.
class ProcessorFixture : public ::testing::Test
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 512;

    ProcessorFixture() { restart(); }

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

    ~ProcessorFixture() override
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
} // namespace ostinel::test
