// The plug-in's own window, opened by a host on a real X display: typed into with synthetic key
// events, clicked, played, and pictured at its three sizes for people to look at.

#include "tests/editor/WidgetTesting.h"
#include "tests/hosting/HostedPlugin.h"

#include <gtest/gtest.h>

#include <set>

using namespace ostinel::hosting;

namespace
{
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// Runs a tool of the X display and reports whether it succeeded.
bool runTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    if (! tool.start (command))
        return false;
    tool.waitForProcessToFinish (20000);
    return tool.getExitCode() == 0;
}

void deliverMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// One text of each entry of a list in a JSON file of the plug-in's resources.
juce::StringArray resourceTexts (const char* file, const char* list, const char* text)
{
    juce::StringArray texts;
    const auto json = juce::JSON::parse (juce::File (OSTINEL_RESOURCES_DIR).getChildFile (file));
    if (const auto* entries = json.getProperty (list, {}).getArray())
        for (const auto& entry : *entries)
            texts.add (entry.getProperty (text, {}).toString());
    return texts;
}

class HostedEditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&playHead);
        playHead.info.setBpm (120.0);
        playHead.info.setIsPlaying (true);
        playHead.info.setPpqPosition (0.0);
        plugin->prepareToPlay (sampleRate, blockSize);

        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        resize (1240, 640);
    }

    void TearDown() override
    {
        editor = nullptr;
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin = nullptr;
    }

    void resize (int width, int height)
    {
        editor->setSize (width, height);
        // The plug-in's window follows, and paints, on later turns of the message loop.
        deliverMessages (600);
    }

    juce::String windowId() const
    {
        return juce::String ((juce::pointer_sized_uint)editor->getPeer()->getNativeHandle());
    }

    void click (int x, int y)
    {
        ASSERT_TRUE (runTool ({"xdotool", "mousemove", "--sync", juce::String (x), juce::String (y), "click", "1"}));
        deliverMessages (200);
    }

    void keys (const juce::String& keySpec)
    {
        ASSERT_TRUE (runTool ({"xdotool", "key", "--delay", "30", keySpec}));
        deliverMessages (200);
    }

    void typeText (const juce::String& text)
    {
        ASSERT_TRUE (runTool ({"xdotool", "type", "--delay", "40", text}));
        // The pattern editor hands the text over on its next tick.
        deliverMessages (300);
    }

    juce::String heldPattern()
    {
        const auto tree = stateTree (*plugin);
        return tree != nullptr ? tree->getStringAttribute ("pattern") : juce::String();
    }

    // Whether the plug-in comes to hold one of `patterns` other than `before`.
    bool comesToHoldOneOf (const juce::StringArray& patterns, const juce::String& before)
    {
        for (int turn = 0; turn < 1500; ++turn)
        {
            const auto pattern = heldPattern();
            if (pattern != before && patterns.contains (pattern))
                return true;
            deliverMessages (20);
        }
        return false;
    }

    void picture (const juce::String& name)
    {
        deliverMessages (300);
        const auto file = ostinel::test::snapshotFile (name);
        EXPECT_TRUE (runTool ({"import", "-window", windowId(), file.getFullPathName()})) << name;
        EXPECT_TRUE (file.existsAsFile()) << name;
    }

    // The notes the plug-in sends over the given number of blocks.
    std::set<int> playNotes (int blocks)
    {
        std::set<int> notes;
        juce::AudioBuffer<float> audio (2, blockSize);
        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer midi;
            audio.clear();
            plugin->processBlock (audio, midi);
            for (const auto metadata : midi)
                if (metadata.getMessage().isNoteOn())
                    notes.insert (metadata.getMessage().getNoteNumber());
            ppq += blockSize * 2.0 / sampleRate;
            playHead.info.setPpqPosition (ppq);
            // The plug-in's timers run on this thread, between blocks.
            deliverMessages (1);
        }
        return notes;
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    // One bar of four beats at 120 bpm.
    static constexpr int blocksPerCycle = 188;
    PlayingHead playHead;
    double ppq = 0.0;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (HostedEditorWindow, TypedTextPlaysAndEveryViewIsPictured)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";
    EXPECT_EQ (editor->getWidth(), 1240);
    EXPECT_EQ (editor->getHeight(), 640);
    picture ("hosted-1240x640-opened");

    // Into the pattern editor, everything selected, and a new line typed over it.
    click (300, 200);
    keys ("ctrl+a");
    typeText ("d3 f3 [a3");
    picture ("hosted-1240x640-error");

    // The new text takes over at a bar line: a whole cycle of it comes within a few.
    typeText ("]");
    const std::set<int> typed{62, 65, 69};
    std::set<int> notes;
    for (int cycle = 0; cycle < 4 && notes != typed; ++cycle)
        notes = playNotes (blocksPerCycle);
    EXPECT_EQ (notes, typed);
    picture ("hosted-1240x640-playing");

    // The help button opens the notation card and its Close button closes it: the help button
    // opens it again, rather than closing it, and a click on its first row loads that example.
    ASSERT_FALSE (resourceTexts ("notation.json", "rows", "example").isEmpty());
    click (1048, 219);
    picture ("hosted-1240x640-notation");
    click (1170, 115);
    click (1048, 219);
    const auto typedPattern = heldPattern();
    click (200, 140);
    EXPECT_TRUE (comesToHoldOneOf (resourceTexts ("notation.json", "rows", "example"), typedPattern))
        << "the notation card did not open: " << heldPattern();

    // Presets opens the browser: a click on its second row loads that preset.
    ASSERT_FALSE (resourceTexts ("presets.json", "presets", "pattern").isEmpty());
    click (1123, 147);
    picture ("hosted-1240x640-presets");
    const auto examplePattern = heldPattern();
    click (500, 211);
    EXPECT_TRUE (comesToHoldOneOf (resourceTexts ("presets.json", "presets", "pattern"), examplePattern))
        << "the preset browser did not open: " << heldPattern();
    keys ("Escape");

    resize (1140, 580);
    picture ("hosted-1140x580");
    resize (2200, 1500);
    picture ("hosted-2200x1500");
}

TEST_F (HostedEditorWindow, OpensAndClosesAgainAndAgain)
{
    for (int i = 0; i < 3; ++i)
    {
        editor = nullptr;
        deliverMessages (50);
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        deliverMessages (100);
        EXPECT_EQ (editor->getWidth(), 1240);
    }
}
} // namespace
