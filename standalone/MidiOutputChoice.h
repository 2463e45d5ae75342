#pragma once

#include <juce_core/juce_core.h>

// Where the program's MIDI goes: its own virtual port when the system could make one, else the
// default output the device manager names, else nowhere.
struct MidiOutputChoice
{
    juce::String status;
    bool useOwnPort = false;
};

MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName, const juce::String& defaultOutputName);
