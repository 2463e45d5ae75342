#include "standalone/LetGoOfClosedAudioDevice.h"

void letGoOfClosedAudioDevice (juce::AudioDeviceManager& devices)
{
    auto* device = devices.getCurrentAudioDevice();
    // A set-up without a channel leaves its device unopened on purpose.
    const auto setup = devices.getAudioDeviceSetup();
    if (device == nullptr || device->isOpen() || (setup.inputChannels.isZero() && setup.outputChannels.isZero()))
        return;

    devices.closeAudioDevice();
    // An open audio settings dialog shows that no device is chosen.
    devices.sendChangeMessage();
}
