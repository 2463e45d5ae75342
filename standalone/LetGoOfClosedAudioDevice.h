#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// Lets go of the current audio device when it closed on its own, as a JACK client does when its
// server stops. The device manager would keep it as the current device, and choosing it again in
// the audio settings would change nothing; with none current, choosing it opens it anew. The
// chosen set-up is kept, for that and for the next start.
void letGoOfClosedAudioDevice (juce::AudioDeviceManager& devices);
