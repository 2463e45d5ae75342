#pragma once

#include <csignal>
#include <functional>

// Makes SIGINT (Ctrl+C in a terminal) and SIGTERM (kill, a session manager) quit the program the
// way its close button does, so that what the user had is saved. The handler only writes a byte
// to a pipe; the message loop reads it and runs `quit` on the message thread.
class QuitOnSignals
{
public:
    explicit QuitOnSignals (std::function<void()> quit);
    ~QuitOnSignals();

    QuitOnSignals (const QuitOnSignals&) = delete;
    QuitOnSignals& operator= (const QuitOnSignals&) = delete;

private:
    void takeSignals (int fd);

    std::function<void()> quit;
    int fds[2] = {-1, -1};
    struct sigaction previousInterrupt = {};
    struct sigaction previousTerminate = {};
};
