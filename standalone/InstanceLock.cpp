#include "standalone/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The pipe beside the settings file, opened for reading and writing, which opens at once whether
// or not another copy has it open; -1 where there can be none, and the program runs unguarded.
// Not handed to programs this one starts, which would hold the lock on after it ended.
int openPipe (const juce::File& settingsFile)
{
    const auto path = settingsFile.getFullPathName() + ".lock";
    settingsFile.getParentDirectory().createDirectory();
    if (::mkfifo (path.toRawUTF8(), 0600) != 0 && errno != EEXIST)
        return -1;
    const auto fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd >= 0 && (::fstat (fd, &status) != 0 || ! S_ISFIFO (status.st_mode)))
    {
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

InstanceLock::InstanceLock (const juce::File& settingsFile, std::function<void()> anotherStart)
    : fd (openPipe (settingsFile))
{
    if (fd < 0)
        return;
    if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
    {
        listener = std::make_unique<PipeListener> (fd, std::move (anotherStart));
        return;
    }
    anotherCopy = errno == EWOULDBLOCK;
    if (anotherCopy)
    {
        // A full pipe holds a start the running copy has still to read.
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);
    }
    ::close (fd);
    fd = -1;
}

InstanceLock::~InstanceLock()
{
    listener = nullptr;
    if (fd >= 0)
        ::close (fd);
}
