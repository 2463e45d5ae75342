#pragma once

#include "standalone/StandaloneHolder.h"

// Sets the status strings to what the holder's devices are now: the audio device, and where the
// program's MIDI goes given whether it has a port of its own.
void refreshStatusStrings (juce::StandalonePluginHolder& holder, bool ownPortCreated, const juce::String& portName);
