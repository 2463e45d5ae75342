// Any bytes as a file in the user's preset folder: read with the folder, and each preset read
// saved again and read back as the same preset, so that saving never loses what was loaded.
#include "FuzzSupport.h"

#include "processor/PresetStore.h"

namespace
{
using namespace ostinel::fuzz;

bool samePreset (const Preset& a, const Preset& b)
{
    return a.name == b.name && a.pattern == b.pattern && a.octave == b.octave && a.velocity == b.velocity
        && a.gate == b.gate && a.swing == b.swing && a.drift == b.drift && a.cycle == b.cycle && a.scale == b.scale
        && a.root == b.root && a.snap == b.snap && a.voicing == b.voicing && a.inversion == b.inversion
        && a.humanise == b.humanise && a.driftVary == b.driftVary;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    isolateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = userPresetFolder();
    folder.deleteRecursively();
    require (folder.createDirectory(), "the preset folder can be made");
    require (folder.getChildFile ("Fuzz.json").replaceWithData (data, size), "the preset file can be written");

    for (const auto& preset : loadUserPresets())
    {
        require (preset.user && preset.category == "User", "a preset from the folder is a user preset");
        if (! saveUserPreset (preset))
            continue;

        bool found = false;
        for (const auto& reloaded : loadUserPresets())
            found = found || samePreset (reloaded, preset);
        require (found, "a saved preset reads back unchanged");
    }
    return 0;
}
