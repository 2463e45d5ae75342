/*
 * Locates the per-user data folders, parses the factory presets from an embedded JSON resource,
 * and reads and writes user presets as one JSON file per preset name. Factory presets are parsed
 * on first use and then cached, while user presets are read afresh on every load and sorted by
 * name, ignoring case. Saving checks the name, then the folder, then whether the target file
 * already holds a differently named preset, and reports each failure as readable text.
 */
#include "processor/PresetStore.h"

#include "BinaryData.h"
#include "vocabulary/JsonText.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{
const char* const exampleName = "Night bass";

// A preset is a few hundred bytes; anything far larger is not one of ours.
constexpr juce::int64 largestPresetFile = 1 << 20;

juce::File userApplicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework looks only at the user-dirs file; the environment's setting comes first.
    if (const char* configHome = std::getenv ("XDG_CONFIG_HOME");
        configHome != nullptr && juce::File::isAbsolutePath (juce::CharPointer_UTF8 (configHome)))
        return juce::File (juce::CharPointer_UTF8 (configHome));
#endif
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

// Windows opens a device, not a file, for these names whatever extension follows.
bool isDeviceName (const juce::String& fileName)
{
    static const juce::StringArray devices{"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                           "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                           "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Only the part before the first dot is compared, with trailing spaces trimmed and case
    // ignored, so "con.json" and "Com1 .txt" both match.
    return devices.contains (fileName.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
}

// Why a name cannot name a preset file; empty when it can.
juce::String nameProblem (const juce::String& name)
{
    if (name.trim().isEmpty())
        return juce::String ("a preset needs a name, as in ") + exampleName;

    // The name is checked in the form it takes as a file name; for example "aux?" loses its "?"
    // and becomes the device name "aux".
    const auto legal = juce::File::createLegalFileName (name);
    if (legal.trim().isEmpty())
        return "'" + name + "' keeps no character that a file name can hold. Use letters or digits, as in " +
               exampleName;
    if (isDeviceName (legal))
        return "'" + name + "' is a device name on Windows and cannot name a file. Add a word, as in " + name + " loop";
    return {};
}

std::optional<Preset> readUserPresetFile (const juce::File& file)
{
    if (file.getSize() > largestPresetFile)
        return std::nullopt;

    const auto json = ostinel::parseJson (file.loadFileAsString());
    if (! json.isObject())
        return std::nullopt;

    auto preset = Preset::fromJson (json);
    // When the JSON holds no name, the file name is used instead.
    if (preset.name.isEmpty())
        preset.name = file.getFileNameWithoutExtension();
    // Whatever category the file claims, user files are always listed under User.
    preset.category = "User";
    preset.user = true;
    return preset;
}

bool fail (juce::String& problem, const juce::String& message)
{
    problem = message;
    return false;
}
} // namespace

juce::File userDataFolder (const juce::String& name)
{
    return userApplicationDataFolder().getChildFile ("Quillmere Audio").getChildFile (name);
}

juce::File productDataFolder()
{
    return userDataFolder ("Ostinel");
}

juce::File userPresetFolder()
{
    return productDataFolder().getChildFile ("Presets");
}

const std::vector<Preset>& factoryPresets()
{
    // A function-local static is initialised once, on the first call, even if two threads make
    // that call; every later call returns the same vector.
    static const std::vector<Preset> presets = parseFactoryPresets();
    return presets;
}

std::vector<Preset> parseFactoryPresets()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("presets_json", size);
    return parseFactoryPresets (data == nullptr ? juce::String() : juce::String::fromUTF8 (data, size));
}

std::vector<Preset> parseFactoryPresets (const juce::String& json)
{
    std::vector<Preset> presets;
    const auto root = ostinel::parseJson (json);
    // Only a "presets" array is read, and entries lacking a name or a pattern are dropped, such as
    // {"name": "A"} on its own.
    if (const auto* entries = root["presets"].getArray())
        for (const auto& entry : *entries)
        {
            auto preset = Preset::fromJson (entry);
            if (preset.name.isNotEmpty() && preset.pattern.isNotEmpty())
                presets.push_back (std::move (preset));
        }
    return presets;
}

bool saveUserPreset (const Preset& preset)
{
    juce::String problem;
    return saveUserPreset (preset, problem);
}

bool saveUserPreset (const Preset& preset, juce::String& problem)
{
    problem.clear();
    if (const auto message = nameProblem (preset.name); message.isNotEmpty())
        return fail (problem, message);

    const auto folder = userPresetFolder();
    // createDirectory also succeeds when the folder already exists, and it creates any missing
    // parent folders.
    if (! folder.createDirectory())
        return fail (problem, "the preset folder " + folder.getFullPathName() + " cannot be made");

    const auto fileName = juce::File::createLegalFileName (preset.name) + ".json";
    const auto file = folder.getChildFile (fileName);

    // Another name can map to the same file (characters a file name cannot hold are dropped, and
    // some systems ignore case); its preset is never replaced silently.
    if (file.exists())
    {
        // An unreadable or oversized file counts as not a preset and is left untouched.
        const auto existing = readUserPresetFile (file);
        if (! existing.has_value())
            return fail (problem, "the preset folder already holds a file " + fileName +
                                      " that is not a preset. Choose another name");
        // An equal name means the user is overwriting their own preset, which is allowed; "A/B"
        // and "AB" both map to AB.json, so the second of them is refused.
        if (existing->name != preset.name)
            return fail (problem, "'" + preset.name + "' would replace the preset '" + existing->name +
                                      "', which is saved as " + fileName + " too. Choose another name");
    }

    // Produces multi-line JSON with at most 15 decimal places, written as UTF-8 with no byte-order
    // mark and with CRLF line endings.
    const auto text = juce::JSON::toString (preset.toJson(), false, 15);
    if (! file.replaceWithText (text, false, false, "\r\n"))
        return fail (problem, "the preset could not be written to " + file.getFullPathName());
    return true;
}

std::vector<Preset> loadUserPresets()
{
    std::vector<Preset> presets;
    // Only .json files directly inside the folder are read, and files without a pattern are
    // skipped just like unreadable ones.
    for (const auto& file : userPresetFolder().findChildFiles (juce::File::findFiles, false, "*.json"))
        if (auto preset = readUserPresetFile (file); preset.has_value() && preset->pattern.isNotEmpty())
            presets.push_back (std::move (*preset));

    // stable_sort keeps the folder's order between names that are equal when case is ignored, such
    // as "Bass" and "bass".
    std::stable_sort (presets.begin(), presets.end(), presetNameLess);
    return presets;
}

bool presetNameLess (const Preset& first, const Preset& second)
{
    return first.name.compareIgnoreCase (second.name) < 0;
}
