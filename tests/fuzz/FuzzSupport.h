#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace ostinel::fuzz
{

// A broken promise is a finding like a crash: libFuzzer keeps the input that made it.
inline void require (bool holds, const char* what)
{
    if (! holds)
    {
        std::fprintf (stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline std::string_view textOf (const uint8_t* data, size_t size)
{
    return { reinterpret_cast<const char*> (data), size };
}

// A folder of this process's own for the files it writes.
inline juce::File scratchFolder()
{
    static const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getChildFile ("ostinel-fuzz-" + juce::String (getpid()));
    static const bool made = [] {
        folder.createDirectory();
        std::atexit ([] { scratchFolder().deleteRecursively(); });
        return true;
    }();
    juce::ignoreUnused (made);
    return folder;
}

// The bytes as a file, for readers that take files.
inline juce::File writeScratchFile (const char* name, const uint8_t* data, size_t size)
{
    const auto file = scratchFolder().getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}

// The user's presets and settings of this run live in the scratch folder, never in the user's own.
inline void isolateUserFolders()
{
    setenv ("XDG_CONFIG_HOME", scratchFolder().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
}

// The message manager, kept to the end: JUCE's own statics are gone before ours would be destroyed.
inline void startJuce()
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

} // namespace ostinel::fuzz
