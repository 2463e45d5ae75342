#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// Where the program's MIDI goes: its own virtual port when the system could make one, else the
// default output the device manager names, else nowhere.
struct MidiOutputChoice
{
    juce::String status;
    bool useOwnPort = false;
};

MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName, const juce::String& defaultOutputName);

// The same with the default output the device manager has open now, which the user may change
// in the audio settings at any time.
MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName,
                                   const juce::AudioDeviceManager& devices);
