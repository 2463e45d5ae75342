#pragma once

#include "ScopedEnvironment.h"

namespace ostinel::test
{
// Points the user's application data at a scratch folder while it lives.
class ScratchUserData : public ScratchFolder
{
public:
    ScratchUserData() : ScratchFolder ("XDG_CONFIG_HOME", "ostinel-user-data") {}

    juce::File presetFolder() const
    {
        return folder.getChildFile ("Quillmere Audio").getChildFile ("Ostinel").getChildFile ("Presets");
    }
};
} // namespace ostinel::test
