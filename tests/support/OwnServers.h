#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace ostinel::test
{
// Whether the framework reached an X server: it finds the screens of one it reached.
inline bool reachesADisplay()
{
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

// The JACK devices a device manager finds: those of a JACK server the process can reach.
inline juce::StringArray jackDevicesOf (juce::AudioDeviceManager& devices)
{
    for (auto* type : devices.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
        {
            type->scanForDevices();
            return type->getDeviceNames (false);
        }
    return {};
}
} // namespace ostinel::test
