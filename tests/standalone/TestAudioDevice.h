#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace ostinel::test
{
// An audio device that only tells how it runs; the test makes its callbacks. It closes itself when
// `gone` is set, as a JACK client does when its server goes away.
class TestAudioDevice : public juce::AudioIODevice
{
public:
    TestAudioDevice (const juce::String& name, double rate, int blockSize,
                     std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>> (false))
        : juce::AudioIODevice (name, "Test"), rate (rate), blockSize (blockSize), gone (std::move (gone))
    {
    }

    juce::StringArray getOutputChannelNames() override { return { "left", "right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return ! gone->load(); }
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return isOpen(); }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    const double rate;
    const int blockSize;
    const std::shared_ptr<std::atomic<bool>> gone;
};
} // namespace ostinel::test
