/*
 * Checks that letGoOfClosedAudioDevice drops the current device only when its server has stopped.
 * The other two cases are a device that still plays and one that a set-up without output channels
 * left unopened. In every case the chosen output device name stays in the manager's set-up
 * afterwards.
 */
#include "TestAudioDevice.h"

#include "standalone/LetGoOfClosedAudioDevice.h"

#include <gtest/gtest.h>

#include <functional>

namespace ostinel::test
{
namespace
{
class LetGoOfClosedAudioDevice : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};

// Only a device that closed on its own is let go of; the set-up that chose it stays.
TEST_F (LetGoOfClosedAudioDevice, LetsGoOnlyOfADeviceThatClosedOnItsOwn)
{
    // Each case is a label, a step run after the device opens, and whether the device should then
    // be dropped.
    struct Case
    {
        const char* what;
        std::function<void (juce::AudioDeviceManager&, DevicesOfAServer&)> then;
        bool letGo;
    };
    const Case cases[] = {
        { "a device that plays", [] (juce::AudioDeviceManager&, DevicesOfAServer&) {}, false },
        { "a device whose server stopped", [] (juce::AudioDeviceManager&, DevicesOfAServer& server) { server.stopServer(); },
          true },
        { "a device that a set-up without channels left unopened",
          [] (juce::AudioDeviceManager& devices, DevicesOfAServer&)
          {
              auto setup = devices.getAudioDeviceSetup();
              setup.outputChannels.clear();
              setup.useDefaultOutputChannels = false;
              // The channel-less set-up must apply without an error, since an empty string means
              // success.
              ASSERT_TRUE (devices.setAudioDeviceSetup (setup, true).isEmpty());
          },
          false },
    };
    for (const auto& c : cases)
    {
        juce::AudioDeviceManager devices;
        // The device is opened on a fresh manager, and the server is returned so the case can stop
        // it.
        auto& server = openDeviceOfAServer (devices);
        ASSERT_NE (devices.getCurrentAudioDevice(), nullptr) << c.what;
        c.then (devices, server);

        letGoOfClosedAudioDevice (devices);
        EXPECT_EQ (devices.getCurrentAudioDevice() == nullptr, c.letGo) << c.what;
        // The set-up still names the device, so it can be opened again later.
        EXPECT_EQ (devices.getAudioDeviceSetup().outputDeviceName, juce::String (DevicesOfAServer::deviceName)) << c.what;
    }
}
} // namespace
} // namespace ostinel::test
