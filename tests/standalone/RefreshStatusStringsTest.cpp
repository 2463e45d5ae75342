#include "HolderFixture.h"
#include "ProgramStatus.h"
#include "TestAudioDevice.h"

#include "editor/StatusStrings.h"
#include "standalone/RefreshStatusStrings.h"

#include <atomic>
#include <memory>

namespace ostinel::test
{
namespace
{
using RefreshStatusStrings = HolderFixture;

// Devices the test can take away from under the device manager, as a JACK server that stops takes
// away its clients: the device closes itself and stays the current one.
class DevicesThatCanGo : public juce::AudioIODeviceType
{
public:
    explicit DevicesThatCanGo (std::shared_ptr<std::atomic<bool>> gone)
        : juce::AudioIODeviceType ("Test"), gone (std::move (gone))
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray ("Gone with its server");
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& output, const juce::String&) override
    {
        return output.isNotEmpty() ? new TestAudioDevice (output, 48000.0, 512, gone) : nullptr;
    }

private:
    std::shared_ptr<std::atomic<bool>> gone;
};

// The device line and the top bar tell a device that plays from one that went away with its server.
TEST_F (RefreshStatusStrings, AnAudioDeviceThatClosedOnItsOwnCountsAsNone)
{
    const ProgramStatus restored (holder);
    const auto gone = std::make_shared<std::atomic<bool>> (false);
    holder.deviceManager.addAudioDeviceType (std::make_unique<DevicesThatCanGo> (gone));
    holder.deviceManager.setCurrentAudioDeviceType ("Test", true);
    ASSERT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);

    refreshStatusStrings (holder, false, "Ostinel");
    EXPECT_EQ (audioDeviceStatus(), juce::String ("Gone with its server"));

    gone->store (true);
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
