#pragma once

#include "standalone/PipeListener.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Lets one copy of the program at a time work on a settings file: two would each save over what
// the other kept. The running copy holds a lock on a pipe beside the settings file; a later start
// finds it held, writes to the pipe, which makes the running copy call `anotherStart` on its
// message thread, and ends. The system lets go of the lock however its holder ends, a crash
// included, so a copy that died leaves nothing that blocks the next start.
class InstanceLock
{
public:
    InstanceLock (const juce::File& settingsFile, std::function<void()> anotherStart);
    ~InstanceLock();

    InstanceLock (const InstanceLock&) = delete;
    InstanceLock& operator= (const InstanceLock&) = delete;

    // Another copy holds the lock and was told of this start: this one is to end.
    bool anotherCopyRuns() const { return anotherCopy; }

private:
    int fd = -1;
    std::unique_ptr<PipeListener> listener;
    bool anotherCopy = false;
};
