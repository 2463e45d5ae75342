#include "standalone/QuitOnSignals.h"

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

// Caught rather than ignored, so that a program started from this one gets the default back; the
// write itself fails with EPIPE.
void letTheWriteFail (int) {}

void handle (int number, void (*handler) (int), struct sigaction& previous)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (number, &action, &previous);
}
} // namespace

QuitOnSignals::QuitOnSignals (std::function<void()> quit)
{
    if (::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalWriteEnd = fds[1];
    listener = std::make_unique<PipeListener> (fds[0], std::move (quit));

    // Replaces the framework's own SIGINT handler, which quits without asking the application.
    for (size_t i = 0; i < std::size (stopSignals); ++i)
        handle (stopSignals[i], noteSignal, previousStops[i]);
    // A closed terminal or a reader that went away is no reason to lose what the user had.
    handle (SIGPIPE, letTheWriteFail, previousBrokenPipe);
}

QuitOnSignals::~QuitOnSignals()
{
    if (fds[0] < 0)
        return;
    for (size_t i = 0; i < std::size (stopSignals); ++i)
        sigaction (stopSignals[i], &previousStops[i], nullptr);
    sigaction (SIGPIPE, &previousBrokenPipe, nullptr);
    signalWriteEnd = -1;
    listener = nullptr;
    ::close (fds[0]);
    ::close (fds[1]);
}
