#include "HolderFixture.h"
#include "ProgramStatus.h"
#include "TestAudioDevice.h"

#include "editor/StatusStrings.h"
#include "standalone/RefreshStatusStrings.h"

namespace ostinel::test
{
namespace
{
using RefreshStatusStrings = HolderFixture;

// The device line and the top bar tell a device that plays from one that went away with its server.
TEST_F (RefreshStatusStrings, AnAudioDeviceThatClosedOnItsOwnCountsAsNone)
{
    const ProgramStatus restored (holder);
    auto& server = openDeviceOfAServer (holder.deviceManager);
    ASSERT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);

    refreshStatusStrings (holder, false, "Ostinel");
    EXPECT_EQ (audioDeviceStatus(), juce::String (DevicesOfAServer::deviceName));

    server.stopServer();
    refreshStatusStrings (holder, false, "Ostinel");
    EXPECT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (audioDeviceStatus(), juce::String (noAudioDevice));
}

// Without a port of its own the program sends to the device manager's default MIDI output, which
// the user may change after start-up: the status names what it is now, not what it was then.
TEST_F (RefreshStatusStrings, TheMidiOutputStatusFollowsTheDefaultOutputUnlessTheProgramHasItsOwnPort)
{
    struct Case
    {
        bool ownPortCreated;
        const char* atStartUp;
        const char* now;
    };
    const Case cases[] = {
        { false, "Midi Through Port-0", "" },
        { true, "Ostinel", "Ostinel" },
    };
    const ProgramStatus restored (holder);
    // The user picks an output in the audio settings that does not open: the notes go nowhere.
    holder.deviceManager.setDefaultMidiOutputDevice ("no such output");
    ASSERT_EQ (holder.deviceManager.getDefaultMidiOutput(), nullptr);
    for (const auto& c : cases)
    {
        midiOutputStatus() = c.atStartUp;
        refreshStatusStrings (holder, c.ownPortCreated, "Ostinel");
        EXPECT_EQ (midiOutputStatus(), juce::String (c.now)) << c.atStartUp;
    }
}
} // namespace
} // namespace ostinel::test
