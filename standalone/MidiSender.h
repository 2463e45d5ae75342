#pragma once

#include "processor/MidiHandOver.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

// Sends the MIDI the processor leaves in its queue from a thread of its own, each message when
// it is due, so the audio thread never calls into a MIDI device, waits for one or allocates for
// one.
class MidiSender : private juce::Thread
{
public:
    using Output = std::function<void (const juce::MidiMessage&)>;

    explicit MidiSender (MidiHandOver& queue);
    ~MidiSender() override;

    // Where the messages go from now on; none drops them. Any thread but the audio thread: a
    // message being sent to the previous output is sent first.
    void sendTo (Output output);

private:
    void run() override;

    MidiHandOver& queue;
    juce::CriticalSection outputLock;
    Output output;
};
