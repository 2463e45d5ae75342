#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ostinel::test
{
// Points the user's application data at a scratch folder while it lives.
class ScratchUserData
{
public:
    ScratchUserData()
    {
        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            savedConfigHome = previous;
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchUserData()
    {
        if (savedConfigHome.has_value())
            ::setenv ("XDG_CONFIG_HOME", savedConfigHome->c_str(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
        folder.deleteRecursively();
    }

    juce::File presetFolder() const
    {
        return folder.getChildFile ("Quillmere Audio").getChildFile ("Ostinel").getChildFile ("Presets");
    }

    const juce::File folder = juce::File::createTempFile ("ostinel-user-data");

private:
    std::optional<std::string> savedConfigHome;
};
} // namespace ostinel::test
