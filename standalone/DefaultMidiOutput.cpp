/*
 * Ties the sender's output to the device manager's audio callbacks. Each start points it at the
 * default MIDI output, or nowhere when there is none, and each stop and the destructor point it
 * nowhere.
 */
#include "standalone/DefaultMidiOutput.h"

DefaultMidiOutput::DefaultMidiOutput (juce::AudioDeviceManager& deviceManager, MidiSender& midiSender)
    : devices (deviceManager), sender (midiSender)
{
    devices.addAudioCallback (this);
}

DefaultMidiOutput::~DefaultMidiOutput()
{
    devices.removeAudioCallback (this);
    // The callback is removed first, so no start can hand the sender an output after it is cleared
    // here.
    sender.sendTo ({});
}

void DefaultMidiOutput::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs,
                                                          int numOutputs, int numSamples,
                                                          const juce::AudioIODeviceCallbackContext&)
{
    // The manager adds what each callback writes to the device's output: this one adds silence.
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
}

void DefaultMidiOutput::audioDeviceAboutToStart (juce::AudioIODevice*)
{
    // The lambda keeps a raw pointer to the output, which the manager's next stop takes back from
    // the sender.
    if (auto* output = devices.getDefaultMidiOutput())
        sender.sendTo ([output] (const juce::MidiMessage& message) { output->sendMessageNow (message); });
    else
        sender.sendTo ({});
}

void DefaultMidiOutput::audioDeviceStopped()
{
    sender.sendTo ({});
}
