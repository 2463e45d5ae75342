#pragma once

#include "TestAudioDevice.h"

#include "processor/OstinelProcessor.h"
#include "standalone/StandaloneHolder.h"

#include <vector>

namespace ostinel::test
{
// The holder's processor played by an audio device whose callbacks the test makes, as the
// program's device makes them, with the MIDI taken where the program's own thread takes it.
class DevicePlayback
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 512;

    explicit DevicePlayback (juce::StandalonePluginHolder& holderToPlay) : holder (holderToPlay)
    {
        holder.player.audioDeviceAboutToStart (&device);
    }

    ~DevicePlayback() { holder.player.audioDeviceStopped(); }

    // The notes begun in the given number of blocks.
    std::vector<int> noteOns (int blocks)
    {
        auto* outgoing = dynamic_cast<OstinelProcessor&> (*holder.processor).outgoingMidi();
        std::vector<float> left (blockSize), right (blockSize);
        float* const outputs[] = { left.data(), right.data() };
        std::vector<int> notes;
        for (int block = 0; block < blocks; ++block)
        {
            holder.player.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, blockSize, {});
            for (MidiHandOver::Message message; outgoing->pop (message);)
                if ((message.bytes[0] & 0xf0) == 0x90 && message.bytes[2] > 0)
                    notes.push_back (message.bytes[1]);
        }
        return notes;
    }

    // About two bars at the program's own 120 bpm.
    static constexpr int twoBars = 2 * 88200 / blockSize;

private:
    juce::StandalonePluginHolder& holder;
    TestAudioDevice device { "test", rate, blockSize };
};
} // namespace ostinel::test
