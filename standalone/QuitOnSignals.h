#pragma once

#include "standalone/PipeListener.h"

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

// Makes SIGINT (Ctrl+C in a terminal), SIGTERM (kill, a session manager) and SIGHUP (the
// terminal closed) quit the program the way its close button does, so that what the user had is
// saved. The handler only writes a byte to a pipe; the message loop reads it and runs `quit` on
// the message thread. A write to an output nobody reads any more (SIGPIPE) fails instead of
// ending the program before it has saved.
class QuitOnSignals
{
public:
    explicit QuitOnSignals (std::function<void()> quit);
    ~QuitOnSignals();

    QuitOnSignals (const QuitOnSignals&) = delete;
    QuitOnSignals& operator= (const QuitOnSignals&) = delete;

private:
    static constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

    int fds[2] = {-1, -1};
    std::unique_ptr<PipeListener> listener;
    struct sigaction previousStops[std::size (stopSignals)] = {};
    struct sigaction previousBrokenPipe = {};
};
