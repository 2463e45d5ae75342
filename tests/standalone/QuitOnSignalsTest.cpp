#include "standalone/QuitOnSignals.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
// Runs the message loop until `quits` has moved or ten seconds have gone by.
void dispatchUntilQuit (const int& quits)
{
    for (int i = 0; i < 1000 && quits == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

// Ctrl+C, a TERM and the hang-up of a closed terminal each quit the program through the message
// loop, as its close button does, never from inside the signal handler.
TEST (QuitOnSignals, EveryStopSignalQuitsOnceOnTheMessageThread)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (const auto number : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (strsignal (number));
        int quits = 0;
        bool onMessageThread = false;
        QuitOnSignals signals (
            [&]
            {
                ++quits;
                onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            });
        raise (number);
        EXPECT_EQ (quits, 0) << "quit from inside the handler";
        dispatchUntilQuit (quits);
        EXPECT_EQ (quits, 1);
        EXPECT_TRUE (onMessageThread);
    }
}

// A terminal that closed or a reader that went away leaves the program's output unread: writing
// to it fails, and the program goes on to save.
TEST (QuitOnSignals, AWriteNobodyReadsFailsWithoutEndingTheProgram)
{
    juce::ScopedJuceInitialiser_GUI juce;
    QuitOnSignals signals ([] {});
    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    close (fds[0]);
    EXPECT_EQ (write (fds[1], "x", 1), -1);
    EXPECT_EQ (errno, EPIPE);
    close (fds[1]);
}
} // namespace
