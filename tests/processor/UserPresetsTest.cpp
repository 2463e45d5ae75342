/*
 * Tests where user presets are kept and how they are saved and loaded: the folders under the user
 * data folder, the file format, how a name becomes a file name or is refused, what a save may not
 * overwrite, which files loading skips, how loaded presets sort, and that a processor reads them
 * when it is made. ScratchUserData puts the user data folder in a scratch folder for each test.
 */
#include "PresetFields.h"

#include "processor/OstinelProcessor.h"
#include "processor/PresetStore.h"
#include "support/ScratchUserData.h"

namespace ostinel::test
{
namespace
{
// User preset files in a scratch folder for the length of a test.
class UserPresetsTest : public ::testing::Test
{
public:
    juce::File presetFolder() const { return userData.presetFolder(); }

    // Lists files and folders directly in the preset folder, sorted so comparisons do not depend
    // on the order the file system returns them.
    juce::StringArray fileNamesInFolder() const
    {
        juce::StringArray names;
        for (const auto& file : presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // Creates the parent folder first, so paths such as "inner/inner.json" can be written.
    void writeFile (const juce::String& relativePath, const juce::String& text) const
    {
        const auto file = presetFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
    }

    static Preset named (const juce::String& name, const juce::String& pattern = "x x")
    {
        Preset preset;
        preset.name = name;
        preset.pattern = pattern;
        return preset;
    }

    ScratchUserData userData;
    // Declared after userData, so the reference binds to a member that is already constructed.
    const juce::File& scratch = userData.folder;
};

TEST_F (UserPresetsTest, FoldersLieUnderTheUserApplicationData)
{
    EXPECT_EQ (userDataFolder ("Other"), scratch.getChildFile ("Quillmere Audio").getChildFile ("Other"));
    EXPECT_EQ (productDataFolder(), scratch.getChildFile ("Quillmere Audio").getChildFile ("Ostinel"));
    EXPECT_EQ (userPresetFolder(), presetFolder());
}

TEST_F (UserPresetsTest, SavedFileIsCrlfJsonOfTheSixteenKeysAndLoadsBackAsAUserPreset)
{
    auto preset = unusualPreset();
    ASSERT_TRUE (saveUserPreset (preset));

    const auto file = presetFolder().getChildFile ("Night bass.json");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto raw = bytes.toString();
    // The file starts at the brace with no byte-order mark, and once every CR LF is removed no
    // bare LF is left.
    EXPECT_TRUE (raw.startsWithChar ('{')) << "no byte-order mark";
    EXPECT_GT (raw.indexOf ("\r\n"), 0);
    EXPECT_EQ (raw.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CR LF";
    // The user flag is not written to the file; loading sets it, along with the category "User",
    // as checked below.
    EXPECT_EQ (raw.indexOf ("\"user\""), -1);

    const auto json = juce::JSON::parse (raw);
    ASSERT_TRUE (json.isObject());
    juce::StringArray keys;
    for (const auto& property : json.getDynamicObject()->getProperties())
        keys.add (property.name.toString());
    // Comparing the arrays also checks that the keys come in the order presetKeys gives.
    EXPECT_EQ (keys, presetKeys());

    const auto loaded = loadUserPresets();
    ASSERT_EQ (loaded.size(), 1u);
    preset.category = "User";
    preset.user = true;
    expectSamePreset (loaded[0], preset);
}

// The file writes a character beyond 16 bits as two escaped halves; reading joins them again.
TEST_F (UserPresetsTest, CharactersBeyondSixteenBitsComeBackWhole)
{
    // 0x1f941 lies beyond 16 bits, so the file holds it as two escaped halves; a two-byte UTF-8
    // character sits beside it.
    const auto drum = juce::String::charToString (static_cast<juce::juce_wchar> (0x1f941));
    const auto preset = named ("Drums " + drum, "// " + drum + " and " + juce::String::fromUTF8 ("\xc3\xa9") + " on the two\nx ~ x ~");
    ASSERT_TRUE (saveUserPreset (preset));

    const auto loaded = loadUserPresets();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].name, preset.name);
    EXPECT_EQ (loaded[0].pattern, preset.pattern);
    // A pattern that kept the two halves apart would not be valid UTF-8.
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (loaded[0].pattern.toRawUTF8(), 1000));
}

TEST_F (UserPresetsTest, NamesNeverLeaveThePresetFolder)
{
    // Slashes, backslashes, colons, question marks and asterisks are dropped while dots stay, so
    // ".." becomes "...json" and no name reaches outside the folder.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b:c", "abc.json"},
        {"../../escape", "....escape.json"},
        {"..\\..\\escape", "....escape.json"},
        {"/etc/passwd", "etcpasswd.json"},
        {"..", "...json"},
        {"what? *now*", "what now.json"},
    };

    for (const auto& [name, fileName] : cases)
    {
        SCOPED_TRACE (name);
        presetFolder().deleteRecursively();
        EXPECT_TRUE (saveUserPreset (named (name)));
        EXPECT_EQ (fileNamesInFolder(), juce::StringArray (fileName));
        // The scratch folder holds only the product folder, and the product folder holds no files,
        // so nothing was written above the preset folder.
        EXPECT_EQ (scratch.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1)
            << "nothing beside the product folder";
        EXPECT_EQ (presetFolder().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 0);
    }
}

TEST_F (UserPresetsTest, NamesThatCannotNameAFileAreRefusedWithAReason)
{
    // Refused before anything is written: empty and blank names, names made only of illegal
    // characters, and device names in any case, with an extension or with a trailing space.
    for (const char* name : {"", "   ", "/:*?|", "CON", "nul.txt", "Com1 "})
    {
        SCOPED_TRACE (name);
        juce::String problem;
        EXPECT_FALSE (saveUserPreset (named (name), problem));
        EXPECT_TRUE (problem.isNotEmpty());
        EXPECT_TRUE (fileNamesInFolder().isEmpty());
    }

    juce::String problem;
    EXPECT_FALSE (saveUserPreset (named ("CON"), problem));
    EXPECT_EQ (problem, "'CON' is a device name on Windows and cannot name a file. Add a word, as in CON loop");
}

TEST_F (UserPresetsTest, ANameTheFileSystemRefusesFailsTheSaveWithAReason)
{
    // 128 characters pass the legal-name rule, but at four bytes each the name is too long to store.
    const auto tooLong = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9"), 128);

    juce::String problem;
    // The name passes the legal-name check, but writing fails, so the reason gives the path that
    // could not be written.
    EXPECT_FALSE (saveUserPreset (named (tooLong), problem));
    EXPECT_TRUE (problem.startsWith ("the preset could not be written to ")) << problem;
    EXPECT_TRUE (fileNamesInFolder().isEmpty());
}

TEST_F (UserPresetsTest, SavingUnderTheSameNameReplacesThatPreset)
{
    ASSERT_TRUE (saveUserPreset (named ("Groove", "bd sn")));
    juce::String problem;
    // Saving again under the same name succeeds and leaves the reason empty.
    ASSERT_TRUE (saveUserPreset (named ("Groove", "bd bd sn"), problem));
    EXPECT_TRUE (problem.isEmpty());

    const auto loaded = loadUserPresets();
    ASSERT_EQ (loaded.size(), 1u);
    EXPECT_EQ (loaded[0].pattern, "bd bd sn");
}

TEST_F (UserPresetsTest, ANameThatMapsToAnotherPresetsFileOverwritesNothing)
{
    // These two 129-character names differ only in their last character and, like the pairs above,
    // map to one file. The second save is refused with a reason naming the first preset, whose
    // file stays as it was.
    const juce::String longName = juce::String::repeatedString ("x", 128);
    const std::pair<juce::String, juce::String> clashes[] = {
        {"a/b:c", "abc"},
        {"a?b", "ab"},
        {longName + "1", longName + "2"},
    };

    for (const auto& [first, second] : clashes)
    {
        SCOPED_TRACE (second);
        presetFolder().deleteRecursively();
        ASSERT_TRUE (saveUserPreset (named (first, "bd")));

        juce::String problem;
        EXPECT_FALSE (saveUserPreset (named (second, "sn"), problem));
        EXPECT_TRUE (problem.contains ("'" + first + "'")) << problem;

        const auto loaded = loadUserPresets();
        ASSERT_EQ (loaded.size(), 1u);
        EXPECT_EQ (loaded[0].name, first);
        EXPECT_EQ (loaded[0].pattern, "bd");
    }

    // A file in the folder that is not a preset is not overwritten either.
    writeFile ("notes.json", "my own notes");
    juce::String problem;
    EXPECT_FALSE (saveUserPreset (named ("notes"), problem));
    EXPECT_TRUE (problem.isNotEmpty());
    EXPECT_EQ (presetFolder().getChildFile ("notes.json").loadFileAsString(), "my own notes");
}

TEST_F (UserPresetsTest, AFolderThatCannotBeMadeFailsTheSave)
{
    presetFolder().getParentDirectory().createDirectory();
    // A file sits at the folder's path, so creating the folder fails and the reason gives that
    // path.
    ASSERT_TRUE (presetFolder().replaceWithText ("a file where the folder should be"));

    juce::String problem;
    EXPECT_FALSE (saveUserPreset (named ("Groove"), problem));
    EXPECT_TRUE (problem.contains (presetFolder().getFullPathName())) << problem;
    EXPECT_TRUE (loadUserPresets().empty());
}

TEST_F (UserPresetsTest, LoadingSkipsWhatIsNotAPresetAndKeepsWhatIs)
{
    // With no folder yet, loading gives an empty list rather than failing.
    EXPECT_TRUE (loadUserPresets().empty()) << "no folder yet";

    // Loading skips each of these: truncated JSON, a top-level array, an empty file, a preset with
    // no pattern, nesting 200000 and 100000 levels deep, a number too large, a file not ending in
    // .json, and a file in a subfolder.
    writeFile ("broken.json", "{\"name\": \"broken\", \"pattern\": ");
    writeFile ("array.json", "[{\"name\": \"in an array\", \"pattern\": \"x\"}]");
    writeFile ("empty.json", "");
    writeFile ("no pattern.json", "{\"name\": \"silent\"}");
    writeFile ("deep.json", juce::String::repeatedString ("[", 200000));
    writeFile ("deep object.json",
               "{\"name\": \"deep\", \"pattern\": \"x\", \"a\": " + juce::String::repeatedString ("{\"a\": ", 100000));
    writeFile ("long number.json", "{\"name\": \"long\", \"pattern\": \"x\", \"octave\": 88888888888888888888}");
    writeFile ("notes.txt", "{\"name\": \"text\", \"pattern\": \"x\"}");
    writeFile ("inner/inner.json", "{\"name\": \"inner\", \"pattern\": \"x\"}");
    writeFile ("kept.json", R"({"name": "kept", "category": "Drums", "pattern": "bd [sn {\"]", "cycle": 7})");
    // An empty name falls back to the file name without its extension.
    writeFile ("from file name.json", "{\"name\": \"\", \"pattern\": \"x\"}");

    const auto loaded = loadUserPresets();
    ASSERT_EQ (loaded.size(), 2u);
    // Sorted by name, so "from file name" comes before "kept".
    EXPECT_EQ (loaded[0].name, "from file name");
    EXPECT_EQ (loaded[1].name, "kept");
    EXPECT_EQ (loaded[1].pattern, "bd [sn {\"]");
    EXPECT_EQ (loaded[1].cycle, 7) << "clamped only when applied";
    for (const auto& preset : loaded)
    {
        EXPECT_EQ (preset.category, "User");
        EXPECT_TRUE (preset.user);
    }
}

TEST_F (UserPresetsTest, PresetsSortByNameIgnoringCase)
{
    for (const char* name : {"cherry", "bass", "Banana", "BASS", "apple", "Bass"})
        ASSERT_TRUE (saveUserPreset (named (name)));

    juce::StringArray names;
    for (const auto& preset : loadUserPresets())
        names.add (preset.name.toLowerCase());
    // The names are lowercased because the three spellings of bass sort as equal, and their order
    // among themselves is not checked.
    EXPECT_EQ (names, juce::StringArray ({"apple", "banana", "bass", "bass", "bass", "cherry"}));
}

TEST_F (UserPresetsTest, AProcessorReadsTheUserPresetsWhenMade)
{
    ASSERT_TRUE (saveUserPreset (named ("Groove", "bd sn")));

    // The processor is made directly rather than through a fixture, so JUCE's GUI subsystem is set
    // up here first and torn down only after the processor is gone.
    const juce::ScopedJuceInitialiser_GUI juce;
    OstinelProcessor processor;
    ASSERT_EQ (processor.userPresets().size(), 1u);
    EXPECT_EQ (processor.userPresets()[0].name, "Groove");
    EXPECT_TRUE (processor.userPresets()[0].user);
}
} // namespace
} // namespace ostinel::test
