#include "standalone/RefreshStatusStrings.h"

#include "editor/StatusStrings.h"
#include "standalone/MidiOutputChoice.h"

void refreshStatusStrings (juce::StandalonePluginHolder& holder, bool ownPortCreated, const juce::String& portName)
{
    auto* device = holder.deviceManager.getCurrentAudioDevice();
    // A current device that is not open plays nothing: one that a set-up without channels left
    // unopened, or one that closed on its own, as a JACK client does when its server goes away.
    const bool open = device != nullptr && device->isOpen();
    audioDeviceStatus() = open ? device->getName() : juce::String (noAudioDevice);
    // Without a port of its own the program sends to the default output, which the user may
    // change in the audio settings at any time.
    if (holder.processor->producesMidi())
        midiOutputStatus() = chooseMidiOutput (ownPortCreated, portName, holder.deviceManager).status;
}
