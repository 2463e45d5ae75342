#pragma once

#include <functional>

// Calls `onBytes` on the message thread when bytes arrive in a non-blocking pipe, once for all
// that waited, while it lives. The pipe stays the caller's to close, after this is gone.
class PipeListener
{
public:
    PipeListener (int fd, std::function<void()> onBytes);
    ~PipeListener();

    PipeListener (const PipeListener&) = delete;
    PipeListener& operator= (const PipeListener&) = delete;

private:
    void takeBytes();

    int fd;
    std::function<void()> onBytes;
};
