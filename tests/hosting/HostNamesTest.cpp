// A host's own code may have a class of the same name as one of the plug-in's: a host's undo
// history, say. The plug-in keeps to its own, or it would run the host's code on its objects.

#include "tests/hosting/HostedPlugin.h"

#include <gtest/gtest.h>

// The host's class, exported from this program as a host's shared library exports its classes.
class UndoHistory
{
public:
    ~UndoHistory();
};

namespace
{
int hostUndoHistoriesEnded = 0;
} // namespace

UndoHistory::~UndoHistory()
{
    ++hostUndoHistoriesEnded;
}

using namespace ostinel::hosting;

TEST (HostNames, ThePluginEndsItsOwnObjectsNotTheHostsOfTheSameName)
{
    hostUndoHistoriesEnded = 0;
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        plugin->processBlock (audio, midi);
    }
    EXPECT_EQ (hostUndoHistoriesEnded, 0);
}
