#include "standalone/MidiOutputChoice.h"

MidiOutputChoice chooseMidiOutput (bool ownPortCreated, const juce::String& portName, const juce::String& defaultOutputName)
{
    if (ownPortCreated)
        return { portName, true };
    return { defaultOutputName, false };
}
