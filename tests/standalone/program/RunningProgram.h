#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace ostinel::test
{
// A program started in a child process, its standard output and error collected as it runs.
class RunningProgram
{
public:
    // Where the program writes: a pipe, or a terminal of its own, as a command typed into a
    // terminal window: the program leads a new session whose controlling terminal it is.
    enum class Output
    {
        pipe,
        terminal
    };

    explicit RunningProgram (const juce::StringArray& command, Output output = Output::pipe);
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
    // Closes the test's end of the program's output, as a terminal window closes: a terminal then
    // hangs up, and a pipe is left without a reader. What was collected so far stays.
    void hangUp();
    // The exit status once the program ends within `timeoutMs`, or -1.
    int waitForExit (int timeoutMs);

private:
    void collect (int fd);

    pid_t pid = -1;
    int exitStatus = -1;
    std::atomic<bool> hungUp { false };
    std::thread reader;
    mutable std::mutex lock;
    juce::String collected;
};
} // namespace ostinel::test
