/*
 * Scoped guards for tests: ScopedEnvironment sets or removes one environment variable and restores
 * its earlier value on destruction; ScratchFolder makes a fresh directory, names it in a variable
 * through one, and on destruction restores the variable, then deletes the directory.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ostinel::test
{
// Sets or clears an environment variable while it lives.
class ScopedEnvironment
{
public:
    // Only the name pointer is kept, so its string must outlive the guard.
    ScopedEnvironment (const char* name, const char* value) : variable (name)
    {
        // The value is copied at once, since the setenv or unsetenv below may invalidate what
        // getenv returned.
        if (const auto* previous = std::getenv (name))
            saved = previous;
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        if (saved.has_value())
            ::setenv (variable, saved->c_str(), 1);
        else
            ::unsetenv (variable);
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    const char* variable;
    std::optional<std::string> saved;
};

// A new folder that an environment variable names while it lives, deleted with all it holds.
class ScratchFolder
{
public:
    ScratchFolder (const char* variable, const char* nameEnding) : folder (juce::File::createTempFile (nameEnding))
    {
        folder.createDirectory();
        naming.emplace (variable, folder.getFullPathName().toRawUTF8());
    }

    ~ScratchFolder()
    {
        naming.reset();
        folder.deleteRecursively();
    }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const juce::File folder;

private:
    std::optional<ScopedEnvironment> naming;
};
} // namespace ostinel::test
