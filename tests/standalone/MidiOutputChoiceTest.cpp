/*
 * Checks chooseMidiOutput's order of preference. The program's own port comes first whenever it
 * was created, then the default output's name. When neither is available the status is empty and
 * the own port is not used.
 */
#include "standalone/MidiOutputChoice.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    bool ownPortCreated;
    const char* defaultOutput;
    const char* status;
    bool useOwnPort;
};

TEST (MidiOutputChoice, OwnPortFirstThenTheDefaultOutputThenNone)
{
    const Case cases[] = {
        { true, "", "Ostinel", true },
        { true, "Midi Through Port-0", "Ostinel", true },
        { false, "Midi Through Port-0", "Midi Through Port-0", false },
        { false, "", "", false },
    };
    for (const auto& c : cases)
    {
        const auto choice = chooseMidiOutput (c.ownPortCreated, "Ostinel", c.defaultOutput);
        EXPECT_EQ (choice.status, juce::String (c.status)) << c.defaultOutput;
        EXPECT_EQ (choice.useOwnPort, c.useOwnPort) << c.defaultOutput;
    }
}
} // namespace
