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
