#include "standalone/InstanceLock.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
// A settings file in a folder of the test's own, as in a home of its own.
class InstanceLockTest : public ::testing::Test
{
protected:
    ~InstanceLockTest() override { folder.deleteRecursively(); }

    juce::File settingsIn (const juce::String& home) const
    {
        return folder.getChildFile (home + "/.Ostinel/Ostinel.settings");
    }

    // Runs the message loop until `starts` has moved or five seconds have gone by.
    static void dispatchUntil (const int& starts)
    {
        for (int i = 0; i < 500 && starts == 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder = juce::File::createTempFile ("instance-lock");
};

// The first copy on a settings file holds it; each later start there is told to end, and the
// first hears of it on its message thread. Another home's copy runs beside it, and once the first
// is gone the next start runs.
TEST_F (InstanceLockTest, OneCopyRunsOnASettingsFileAndHearsOfEveryLaterStart)
{
    int starts = 0;
    bool onMessageThread = false;
    const auto heard = [&]
    {
        ++starts;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };
    auto first = std::make_unique<InstanceLock> (settingsIn ("user"), heard);
    EXPECT_FALSE (first->anotherCopyRuns());

    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE ("later start " + std::to_string (start));
        starts = 0;
        InstanceLock later (settingsIn ("user"), [] { ADD_FAILURE() << "a later start heard of a start"; });
        EXPECT_TRUE (later.anotherCopyRuns());
        EXPECT_EQ (starts, 0) << "heard of before the message loop ran";
        dispatchUntil (starts);
        EXPECT_EQ (starts, 1);
        EXPECT_TRUE (onMessageThread);
    }

    InstanceLock anotherHome (settingsIn ("another user"), [] {});
    EXPECT_FALSE (anotherHome.anotherCopyRuns());

    first = nullptr;
    InstanceLock next (settingsIn ("user"), [] {});
    EXPECT_FALSE (next.anotherCopyRuns());
}

// A program the running copy started, which may outlive it, holds nothing of its lock.
TEST_F (InstanceLockTest, AProgramTheCopyStartedKeepsNoLockAfterIt)
{
    auto first = std::make_unique<InstanceLock> (settingsIn ("user"), [] {});
    juce::ChildProcess started;
    ASSERT_TRUE (started.start (juce::StringArray { "/bin/sh", "-c", "echo running; exec sleep 60" },
                                juce::ChildProcess::wantStdOut));
    // It speaks once it runs a program of its own, no longer a copy of the test's process.
    char word[8] = {};
    ASSERT_GT (started.readProcessOutput (word, sizeof (word) - 1), 0);
    first = nullptr;

    InstanceLock next (settingsIn ("user"), [] {});
    EXPECT_FALSE (next.anotherCopyRuns());
    started.kill();
}

// Something else under the lock's name keeps no copy from running.
TEST_F (InstanceLockTest, AFileInThePlaceOfTheLockLetsEveryCopyRun)
{
    const auto settings = settingsIn ("user");
    settings.getParentDirectory().createDirectory();
    ASSERT_TRUE (settings.getSiblingFile ("Ostinel.settings.lock").replaceWithText ("left here"));
    InstanceLock first (settings, [] {});
    InstanceLock second (settings, [] {});
    EXPECT_FALSE (first.anotherCopyRuns());
    EXPECT_FALSE (second.anotherCopyRuns());
}
} // namespace
