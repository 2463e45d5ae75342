#pragma once

#include "editor/StatusStrings.h"
#include "processor/OstinelProcessor.h"
#include "standalone/StandaloneHolder.h"

namespace ostinel::test
{
// What the top bar reports on: the MIDI output, the audio device as the program names it,
// Audition and Bypass. The status strings are the process's own and are put back as they were.
class ProgramStatus
{
public:
    explicit ProgramStatus (juce::StandalonePluginHolder& holder)
        : processor (dynamic_cast<OstinelProcessor&> (*holder.processor))
    {
    }

    ~ProgramStatus()
    {
        midiOutputStatus() = savedOutput;
        audioDeviceStatus() = savedDevice;
    }

    void set (const juce::String& port, bool deviceOpen, bool auditionOn, bool bypassOn = false)
    {
        midiOutputStatus() = port;
        audioDeviceStatus() = deviceOpen ? juce::String ("Dummy output") : juce::String (noAudioDevice);
        processor.setPlainParameterValue ("audition", auditionOn ? 1.0f : 0.0f);
        processor.setPlainParameterValue ("bypass", bypassOn ? 1.0f : 0.0f);
    }

    OstinelProcessor& processor;

private:
    const juce::String savedOutput = midiOutputStatus();
    const juce::String savedDevice = audioDeviceStatus();
};
} // namespace ostinel::test
