/*
 * Picks where MIDI goes and the status text naming it. That is the own port's name when one was
 * made, else the default output's name, else an empty string when no default output is open.
 */
#include "standalone/MidiOutputChoice.h"

MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName, const juce::String& defaultOutputName)
{
    if (ownPortCreated)
        return { portName, true };
    return { defaultOutputName, false };
}

MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName,
                                   const juce::AudioDeviceManager& devices)
{
    const auto* output = devices.getDefaultMidiOutput();
    return chooseMidiOutput (ownPortCreated, portName, output != nullptr ? output->getName() : juce::String());
}
