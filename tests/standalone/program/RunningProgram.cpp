#include "RunningProgram.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ostinel::test
{
RunningProgram::RunningProgram (const juce::StringArray& command)
{
    int fds[2];
    if (pipe (fds) != 0)
        return;

    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    pid = fork();
    if (pid == 0)
    {
        dup2 (fds[1], STDOUT_FILENO);
        dup2 (fds[1], STDERR_FILENO);
        close (fds[0]);
        close (fds[1]);
        execv (argv[0], argv.data());
        _exit (127);
    }
    close (fds[1]);
    if (pid < 0)
    {
        close (fds[0]);
        return;
    }
    reader = std::thread ([this, fd = fds[0]] { collect (fd); });
}

RunningProgram::~RunningProgram()
{
    if (pid > 0 && waitForExit (0) < 0)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    if (reader.joinable())
        reader.join();
}

void RunningProgram::collect (int fd)
{
    char buffer[4096];
    for (;;)
    {
        const auto count = read (fd, buffer, sizeof (buffer));
        if (count <= 0)
            break;
        const std::lock_guard<std::mutex> guard (lock);
        collected += juce::String::fromUTF8 (buffer, (int) count);
    }
    close (fd);
}

juce::String RunningProgram::output() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return collected;
}

bool RunningProgram::waitForOutput (const juce::String& text, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        if (output().contains (text))
            return true;
        juce::Thread::sleep (50);
    } while (juce::Time::getMillisecondCounter() < end);
    return false;
}

void RunningProgram::signal (int number)
{
    if (pid > 0)
        kill (pid, number);
}

void RunningProgram::signalGroup (int number)
{
    if (pid > 0)
        kill (-pid, number);
}

void RunningProgram::terminate()
{
    if (pid > 0)
        kill (pid, SIGTERM);
}

int RunningProgram::waitForExit (int timeoutMs)
{
    if (pid <= 0 || exitStatus >= 0)
        return exitStatus;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return exitStatus;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return -1;
        juce::Thread::sleep (50);
    }
}
} // namespace ostinel::test
