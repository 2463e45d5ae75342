#include "HolderFixture.h"
#include "support/OwnServers.h"

namespace
{
using namespace ostinel::test;

using HeadlessProcess = HolderFixture;

// The holder opens an audio device as the program does, and draws its parts into images: it
// joins neither a JACK server nor a display that the environment names, a user's own included.
TEST_F (HeadlessProcess, TheStandaloneSuiteReachesNoDisplayAndNoJackServerItDidNotStart)
{
    EXPECT_FALSE (reachesADisplay());
    EXPECT_TRUE (jackDevicesOf (holder.deviceManager).isEmpty()) << jackDevicesOf (holder.deviceManager).joinIntoString (", ");
    if (auto* device = holder.deviceManager.getCurrentAudioDevice())
        EXPECT_NE (device->getTypeName(), juce::String ("JACK"));
}
} // namespace
