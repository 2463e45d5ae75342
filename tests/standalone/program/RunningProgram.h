#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <mutex>
#include <thread>

namespace ostinel::test
{
// A program started in a child process, its standard output and error collected as it runs.
class RunningProgram
{
public:
    explicit RunningProgram (const juce::StringArray& command);
    ~RunningProgram();

    bool started() const { return pid > 0; }
    // Waits up to `timeoutMs` for the output to contain `text`.
    bool waitForOutput (const juce::String& text, int timeoutMs);
    juce::String output() const;
    void signal (int number);
    // To every process of the group the program leads, as a terminal's Ctrl+C reaches all of a
    // job's processes; the program must have made itself a group's leader (setsid).
    void signalGroup (int number);
    void terminate();
    // The exit status once the program ends within `timeoutMs`, or -1.
    int waitForExit (int timeoutMs);

private:
    void collect (int fd);

    pid_t pid = -1;
    int exitStatus = -1;
    std::thread reader;
    mutable std::mutex lock;
    juce::String collected;
};
} // namespace ostinel::test
