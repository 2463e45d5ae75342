#pragma once

#include "standalone/MidiSender.h"

#include <juce_audio_devices/juce_audio_devices.h>

// Points a sender at the device manager's default MIDI output and keeps it there as the user
// changes it. The manager stops its audio callbacks before it closes an output and starts them
// again once the next is open, so the sender lets go of an output before it is deleted.
class DefaultMidiOutput : private juce::AudioIODeviceCallback
{
public:
    DefaultMidiOutput (juce::AudioDeviceManager& devices, MidiSender& sender);
    ~DefaultMidiOutput() override;

private:
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override;

    juce::AudioDeviceManager& devices;
    MidiSender& sender;
};
