#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

namespace ostinel::test
{
// An audio device that only tells how it runs; the test makes its callbacks. It closes itself when
// `gone` is set, as a JACK client does when its server goes away, and is open only once opened.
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
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    bool isOpen() override { return opened && ! gone->load(); }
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
    bool opened = false;
};

// The devices of a server that the test stops and starts again, as a JACK server: each closes
// itself when the server stops, stays the device manager's current one and stays closed; a device
// made after the next start is open.
class DevicesOfAServer : public juce::AudioIODeviceType
{
public:
    static constexpr const char* deviceName = "Gone with its server";

    DevicesOfAServer() : juce::AudioIODeviceType ("Test") {}

    void stopServer() { stopped->store (true); }
    void startServer() { stopped = std::make_shared<std::atomic<bool>> (false); }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray (deviceName);
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& output, const juce::String&) override
    {
        return output.isNotEmpty() ? new TestAudioDevice (output, 48000.0, 512, stopped) : nullptr;
    }

private:
    // Set once the server's present run has stopped.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>> (false);
};

// Adds the devices of a server to the device manager and opens its device.
inline DevicesOfAServer& openDeviceOfAServer (juce::AudioDeviceManager& devices)
{
    auto type = std::make_unique<DevicesOfAServer>();
    auto& server = *type;
    devices.addAudioDeviceType (std::move (type));
    devices.setCurrentAudioDeviceType ("Test", true);
    return server;
}
} // namespace ostinel::test
