#include "standalone/RefreshStatusStrings.h"

#include "editor/StatusStrings.h"
#include "standalone/MidiOutputChoice.h"

void refreshStatusStrings (juce::StandalonePluginHolder& holder, bool ownPortCreated, const juce::String& portName)
{
    auto* device = holder.deviceManager.getCurrentAudioDevice();
    // A device that closed on its own, as a JACK client does when its server goes away, stays the
    // current one, and nothing plays.
    const bool open = device != nullptr && device->isOpen();
    audioDeviceStatus() = open ? device->getName() : juce::String (noAudioDevice);
    // Without a port of its own the program sends to the default output, which the user may
    // change in the audio settings at any time.
    if (holder.processor->producesMidi())
        midiOutputStatus() = chooseMidiOutput (ownPortCreated, portName, holder.deviceManager).status;
}
