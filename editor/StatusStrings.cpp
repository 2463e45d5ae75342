/*
 * Each status is a function-local static string, created on first call and shared by every caller.
 */
#include "editor/StatusStrings.h"

juce::String& audioDeviceStatus()
{
    static juce::String status;
    return status;
}

juce::String& midiOutputStatus()
{
    static juce::String status;
    return status;
}

bool audioDeviceOpen()
{
    const auto& status = audioDeviceStatus();
    return status.isNotEmpty() && status != noAudioDevice;
}
