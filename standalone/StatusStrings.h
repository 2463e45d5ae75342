#pragma once

#include <juce_core/juce_core.h>

// What the standalone program tells its interface about its devices. Both stay empty in the
// plug-in, where the host owns the devices.
juce::String& audioDeviceStatus();
juce::String& midiOutputStatus();
