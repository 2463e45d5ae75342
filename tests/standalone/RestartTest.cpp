#include "DevicePlayback.h"

#include "editor/OstinelEditor.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "standalone/Content.h"

namespace ostinel::test
{
namespace
{
// The program as it starts on its settings: the holder loads the state the last run saved, and
// the window shows it.
struct ProgramStart
{
    explicit ProgramStart (juce::PropertySet& settings) : holder (&settings, false, {}, nullptr, {}, false) {}

    OstinelEditor& editor() { return dynamic_cast<OstinelEditor&> (*content.editor); }
    OstinelProcessor& processor() { return dynamic_cast<OstinelProcessor&> (*holder.processor); }

    juce::StandalonePluginHolder holder;
    juce::DocumentWindow window { "Ostinel", juce::Colours::black, 0, false };
    Content content { holder, &window };
};

// Quit while the slot's text does not compile, the program starts again showing that text and its
// error and plays nothing, neither the pattern a new instance starts with nor any other, until the
// text compiles.
TEST (StandaloneRestart, ATextThatDoesNotCompileComesBackWithItsErrorAndPlaysNothingUntilItCompiles)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::PropertySet settings;
    const juce::String broken = "] d3 ~ d3 ~";
    {
        ProgramStart first (settings);
        first.editor().patternEditor.document.replaceAllContent (broken);
        first.content.saveState();
    }

    ProgramStart next (settings);
    auto& editor = next.editor();
    EXPECT_EQ (editor.patternEditor.document.getAllContent(), broken);
    editor.timerCallback();
    const auto expected = next.processor().compileText (broken);
    ASSERT_FALSE (expected.ok);
    EXPECT_EQ (editor.statusLabel.getText(), juce::String (expected.message));
    EXPECT_TRUE (coloursNear (editor.statusLabel.findColour (juce::Label::textColourId), Palette::alert));
    EXPECT_EQ (editor.patternEditor.errorPosition, 0);

    DevicePlayback playback (next.holder);
    EXPECT_EQ (playback.noteOns (DevicePlayback::twoBars), std::vector<int>());

    editor.patternEditor.document.replaceAllContent ("d3 ~ d3 ~");
    editor.patternEditor.timerCallback();
    editor.timerCallback();
    EXPECT_EQ (editor.statusLabel.getText(), "");
    EXPECT_EQ (playback.noteOns (DevicePlayback::twoBars), std::vector<int> (4, 62));
}
} // namespace
} // namespace ostinel::test
