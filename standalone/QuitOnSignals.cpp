#include "standalone/QuitOnSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Where the handler writes; -1 while no object takes signals.
std::atomic<int> signalWriteEnd{-1};

void noteSignal (int)
{
    const auto savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a quit that is still to be read.
    if (const auto fd = signalWriteEnd.load(); fd >= 0)
    {
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

QuitOnSignals::QuitOnSignals (std::function<void()> quitToRun) : quit (std::move (quitToRun))
{
    if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalWriteEnd = fds[1];
    juce::LinuxEventLoop::registerFdCallback (fds[0], [this] (int fd) { takeSignals (fd); });

    // Replaces the framework's own SIGINT handler, which quits without asking the application.
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGINT, &action, &previousInterrupt);
    sigaction (SIGTERM, &action, &previousTerminate);
}

QuitOnSignals::~QuitOnSignals()
{
    if (fds[0] < 0)
        return;
    sigaction (SIGINT, &previousInterrupt, nullptr);
    sigaction (SIGTERM, &previousTerminate, nullptr);
    signalWriteEnd = -1;
    juce::LinuxEventLoop::unregisterFdCallback (fds[0]);
    ::close (fds[0]);
    ::close (fds[1]);
}

void QuitOnSignals::takeSignals (int fd)
{
    char bytes[16];
    bool any = false;
    while (::read (fd, bytes, sizeof (bytes)) > 0)
        any = true;
    if (any && quit)
        quit();
}
