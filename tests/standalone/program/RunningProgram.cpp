/*
 * Starts a command in a forked child whose standard output and error, and with a terminal its
 * input too, go to one end of a pipe or pseudo-terminal, while a reader thread gathers the other
 * end into a string behind a mutex. Signals go to the child or its group by pid, and waitForExit
 * polls without blocking and keeps the status once known. The destructor kills and reaps a child
 * still running, then joins the reader.
 */
#include "RunningProgram.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ostinel::test
{
namespace
{
// The end of the program's output that the program writes to, and the one the test reads. No
// other program the test starts keeps either: the test's end must be the only one for a hang-up.
struct Ends
{
    // Both stay -1 when opening fails, which the constructor checks on the program's end.
    int program = -1;
    int test = -1;
};

Ends openPipe()
{
    int fds[2];
    // O_CLOEXEC keeps both ends out of the programs started later; the child's dup2 copies onto 0,
    // 1 and 2 lose that flag, so only they survive its execv.
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return {};
    // fds[1], the write end, goes to the program; fds[0], the read end, stays with the test.
    return { fds[1], fds[0] };
}

Ends openTerminal()
{
    const auto master = posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[64];
    // Any failing step closes the master already opened, so no descriptor leaks.
    if (master < 0 || grantpt (master) != 0 || unlockpt (master) != 0 || ptsname_r (master, name, sizeof (name)) != 0)
    {
        if (master >= 0)
            close (master);
        return {};
    }
    const auto slave = open (name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
    {
        close (master);
        return {};
    }
    // The slave is the program's end and the master the test's, so closing the master hangs up the
    // program's terminal.
    return { slave, master };
}
} // namespace

RunningProgram::RunningProgram (const juce::StringArray& command, Output output)
{
    // On failure pid stays -1, so started() is false and the destructor does nothing.
    const auto ends = output == Output::terminal ? openTerminal() : openPipe();
    if (ends.program < 0)
        return;

    // The strings are kept in a vector before fork, so the argv pointers stay valid in the child;
    // execv does not search PATH, so the first argument must be a full path.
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
        if (output == Output::terminal)
        {
            // setsid makes the child lead a new session with no controlling terminal, which
            // TIOCSCTTY then makes the slave; a hang-up on it then reaches the child.
            setsid();
            ioctl (ends.program, TIOCSCTTY, 0);
            dup2 (ends.program, STDIN_FILENO);
        }
        dup2 (ends.program, STDOUT_FILENO);
        dup2 (ends.program, STDERR_FILENO);
        execv (argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and destructors copied from
        // the test.
        _exit (127);
    }
    // The parent drops its copy of the program's end, so the reader sees end of file or an error
    // once the child's copies close.
    close (ends.program);
    if (pid < 0)
    {
        close (ends.test);
        return;
    }
    reader = std::thread ([this, fd = ends.test] { collect (fd); });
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
    // The end is closed here, where it is read, once a hang-up is asked for.
    while (! hungUp)
    {
        pollfd ready { fd, POLLIN, 0 };
        // The 50 ms timeout lets the loop notice hungUp within about 50 ms even when nothing is
        // written.
        const auto polled = poll (&ready, 1, 50);
        if (polled < 0 && errno != EINTR)
            break;
        if (polled <= 0)
            continue;
        const auto count = read (fd, buffer, sizeof (buffer));
        // A pipe gives 0 at end of file and a terminal master gives an error once the slave is
        // closed; either ends collection.
        if (count <= 0)
            break;
        const std::lock_guard<std::mutex> guard (lock);
        collected += juce::String::fromUTF8 (buffer, (int) count);
    }
    close (fd);
}

void RunningProgram::hangUp()
{
    // Set before the join; the reader closes the descriptor itself, so it is never closed during a
    // read.
    hungUp = true;
    if (reader.joinable())
        reader.join();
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
        // The output is checked at least once, even with a zero timeout.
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
    // A known status is returned again without calling waitpid on a child already reaped; -1 when
    // nothing was started.
    if (pid <= 0 || exitStatus >= 0)
        return exitStatus;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            // A normal exit gives its code, a signal 128 plus its number, as shells report it:
            // SIGKILL (9) gives 137.
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            return exitStatus;
        }
        if (juce::Time::getMillisecondCounter() >= end)
            return -1;
        juce::Thread::sleep (50);
    }
}
} // namespace ostinel::test
