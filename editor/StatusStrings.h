#pragma once

#include <juce_core/juce_core.h>

// What the standalone program tells its interface about its devices. Both stay empty in the
// plug-in, where the host owns the devices. They live here, with the window that shows them,
// because the standalone layer above writes them and the editor may not include from it.
juce::String& audioDeviceStatus();
juce::String& midiOutputStatus();

// What the audio device status says while the program has no audio device open.
inline constexpr const char* noAudioDevice = "no audio device";

// Whether the program has an audio device open: its status names one.
bool audioDeviceOpen();
