/*
 * Registers the descriptor with the Linux event loop. On each wake it drains the pipe in 16-byte
 * reads until one returns nothing, then calls the callback once if anything was read.
 */
#include "standalone/PipeListener.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

PipeListener::PipeListener (int fdToRead, std::function<void()> onBytesToRun)
    : fd (fdToRead), onBytes (std::move (onBytesToRun))
{
    juce::LinuxEventLoop::registerFdCallback (fd, [this] (int) { takeBytes(); });
}

PipeListener::~PipeListener()
{
    juce::LinuxEventLoop::unregisterFdCallback (fd);
}

void PipeListener::takeBytes()
{
    char bytes[16];
    bool any = false;
    while (::read (fd, bytes, sizeof (bytes)) > 0)
        any = true;
    if (any && onBytes)
        onBytes();
}
