/*
 * Checks the standalone Content component, which stacks the TopBar above the plugin editor and
 * sizes itself from the editor, together with the Constrainer that turns the editor's resize
 * limits into window limits. The fixture supplies a holder and a window that is never shown, and
 * each test builds a Content from both. ProgramStatus drives the strings and the audition and
 * bypass parameters that the top bar reports. The top bar picks up those changes through the
 * message loop, so tests deliver messages until its shown status matches.
 */
#include "HolderFixture.h"
#include "ProgramStatus.h"

#include "editor/OstinelEditor.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "standalone/Constrainer.h"
#include "standalone/Content.h"
#include "windows/WindowTesting.h"

namespace ostinel::test
{
namespace
{
class ContentTest : public HolderFixture
{
protected:
    // A window that never reaches the desktop, so no frame is added.
    juce::DocumentWindow window { "Ostinel", juce::Colours::black, 0, false };
};

TEST_F (ContentTest, FollowsTheEditorsSizeWithTheTopBarAbove)
{
    Content content (holder, &window);
    ASSERT_NE (content.editor, nullptr);
    // The content's height is the editor's height plus a fixed strip for the bar, with no other
    // margin.
    EXPECT_EQ (content.getHeight(), content.editor->getHeight() + TopBar::height);

    // Resizing the editor drives the content: at 1240 by 640 the content becomes 1240 by 640 plus
    // the bar height, the bar fills the top strip and the editor sits directly below it.
    content.editor->setSize (1240, 640);
    EXPECT_EQ (content.getWidth(), 1240);
    EXPECT_EQ (content.getHeight(), 640 + TopBar::height);
    EXPECT_EQ (content.topBar.getBounds(), juce::Rectangle<int> (0, 0, 1240, TopBar::height));
    EXPECT_EQ (content.editor->getBounds(), juce::Rectangle<int> (0, TopBar::height, 1240, 640));
}

// The program saves its state as it quits, the keys typed since the pattern editor's last tick
// included.
TEST (ContentSaveTest, TheStateSavedHoldsTheLastKeysTyped)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::PropertySet settings;
    juce::StandalonePluginHolder holder { &settings, false, {}, nullptr, {}, false };
    juce::DocumentWindow window { "Ostinel", juce::Colours::black, 0, false };
    Content content (holder, &window);
    auto* editor = dynamic_cast<OstinelEditor*> (content.editor.get());
    ASSERT_NE (editor, nullptr);
    // The text goes straight into the document, with no pattern-editor timer tick after it, so
    // saveState has to read the document itself to store it.
    editor->patternEditor.document.replaceAllContent ("c3 d3 e3 f3 // typed just before the quit");

    content.saveState();
    juce::MemoryBlock state;
    // The holder keeps the processor state base64-encoded under the "filterState" key, so it is
    // decoded and then parsed back into XML.
    ASSERT_TRUE (state.fromBase64Encoding (settings.getValue ("filterState")));
    const auto saved = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("pattern"), "c3 d3 e3 f3 // typed just before the quit");
}

TEST_F (ContentTest, AContentLowerThanTheTopBarGivesItAllToTheBar)
{
    Content content (holder, &window);
    // When the content is only 30 high, the bar takes all 30 and the editor is clamped to 0 rather
    // than a negative height.
    content.setSize (800, 30);
    EXPECT_EQ (content.topBar.getHeight(), 30);
    EXPECT_EQ (content.editor->getHeight(), 0);
}

TEST_F (ContentTest, ConstrainerAppliesTheEditorsLimitsInsideTheTopBar)
{
    Content content (holder, &window);
    content.editor->setResizeLimits (400, 300, 1000, 800);

    Constrainer constrainer;
    juce::Rectangle<int> bounds (10, 20, 100, 100);
    // With neither window nor content set, checkBounds leaves the bounds untouched.
    constrainer.checkBounds (bounds, bounds, {}, false, false, false, false);
    EXPECT_EQ (bounds, juce::Rectangle<int> (10, 20, 100, 100)) << "without content nothing is wrapped";

    constrainer.window = &window;
    constrainer.content = &content;
    const auto frame = window.getContentComponentBorder();
    // The extra border is the window frame with the bar height added at the top only, and the left
    // and right sides match the frame.
    const auto border = constrainer.getAdditionalBorder();
    EXPECT_EQ (border.getTop(), frame.getTop() + TopBar::height);
    EXPECT_EQ (border.getLeftAndRight(), frame.getLeftAndRight());

    bounds = { 10, 20, 100, 100 };
    // 100 by 100 is below the editor's 400 by 300 minimum, so it grows to that minimum plus the
    // border, and its position stays at 10,20.
    constrainer.checkBounds (bounds, bounds, {}, false, false, false, false);
    EXPECT_EQ (bounds, border.addedTo (juce::Rectangle<int> (0, 0, 400, 300)).withPosition (10, 20));

    bounds = { 10, 20, 5000, 5000 };
    // 5000 by 5000 is clamped to the 1000 by 800 maximum plus the border.
    constrainer.checkBounds (bounds, bounds, {}, false, false, false, false);
    EXPECT_EQ (bounds, border.addedTo (juce::Rectangle<int> (0, 0, 1000, 800)).withPosition (10, 20));
}
TEST_F (ContentTest, TheConstrainersOwnLimitsAreTheEditorsWithTheBorder)
{
    // The window system reads these as the window's size hints.
    Content content (holder, &window);
    Constrainer constrainer;
    constrainer.window = &window;
    constrainer.content = &content;
    // updateLimits copies the editor's own limits, 1140 by 580 up to 2200 by 1500, each widened by
    // the border.
    constrainer.updateLimits();
    const auto border = constrainer.getAdditionalBorder();
    EXPECT_EQ (constrainer.getMinimumWidth(), 1140 + border.getLeftAndRight());
    EXPECT_EQ (constrainer.getMinimumHeight(), 580 + border.getTopAndBottom());
    EXPECT_EQ (constrainer.getMaximumWidth(), 2200 + border.getLeftAndRight());
    EXPECT_EQ (constrainer.getMaximumHeight(), 1500 + border.getTopAndBottom());
    EXPECT_GE (border.getTop(), TopBar::height);
}
TEST_F (ContentTest, TheTopBarFollowsTheAuditionAndBypassTogglesAndTheAudioDeviceOnItsOwn)
{
    // ProgramStatus puts the status strings back when the test ends, so changing them here does
    // not leak into other tests.
    ProgramStatus program (holder);
    program.set ("Ostinel", true, true);
    Content content (holder, &window);
    auto* editor = dynamic_cast<OstinelEditor*> (content.editor.get());
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (content.topBar.shownStatus().auditionOn);
    ASSERT_FALSE (content.topBar.shownStatus().bypassOn);

    editor->auditionToggle.triggerClick();
    // The click changes the parameter, and the bar catches up only through the message loop, so
    // messages are delivered until its shown status flips.
    EXPECT_TRUE (deliverMessagesUntil ([&] { return ! content.topBar.shownStatus().auditionOn; }));
    editor->bypassToggle.triggerClick();
    EXPECT_TRUE (deliverMessagesUntil ([&] { return content.topBar.shownStatus().bypassOn; }));

    // Only the status string changes here, with no toggle involved, and the bar still has to
    // notice it.
    audioDeviceStatus() = noAudioDevice;
    EXPECT_TRUE (deliverMessagesUntil ([&] { return ! content.topBar.shownStatus().audioDeviceOpen; }));
}

// The buttons cover the bar's right end; every status is read in full beside them in the
// narrowest window. Each is left as a picture too.
TEST_F (ContentTest, EveryTopBarStatusFitsLeftOfTheButtonsAtTheNarrowestWindow)
{
    ProgramStatus program (holder);
    Content content (holder, &window);
    // Setting the editor to its constrainer's minimum width gives the narrowest bar these checks
    // must fit.
    content.editor->setSize (content.editor->getConstrainer()->getMinimumWidth(), content.editor->getHeight());
    auto& bar = content.topBar;

    // These loops cover sixteen combinations, and the empty port stands for having no MIDI output.
    for (const auto* port : { "Ostinel", "" })
        for (const auto deviceOpen : { true, false })
            for (const auto auditionOn : { true, false })
                for (const auto bypassOn : { false, true })
                {
                    program.set (port, deviceOpen, auditionOn, bypassOn);
                    bar.refreshStatus();
                    const auto text = TopBar::statusText (bar.shownStatus());
                    // The file name holds each state, for example top-bar-port-device-audition,
                    // and gets "-bypass" only when bypass is on.
                    saveSnapshot (bar.createComponentSnapshot (bar.getLocalBounds()),
                                  juce::String ("top-bar-") + (*port != 0 ? "port" : "no-port")
                                      + (deviceOpen ? "-device" : "-no-device")
                                      + (auditionOn ? "-audition" : "-no-audition") + (bypassOn ? "-bypass" : ""));

                    // The buttons are hidden so that their pixels are not counted as text.
                    bar.audioSettingsButton.setVisible (false);
                    bar.optionsButton.setVisible (false);
                    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());
                    // Columns from x 36 to the bar's right end, above its bottom row, are scanned
                    // for colours other than the background.
                    const auto ink =
                        inkColumns (image, { 36, 0, bar.getWidth() - 36, TopBar::height - 1 }, Palette::background);
                    EXPECT_FALSE (ink.isEmpty()) << text;
                    // The last inked column has to fall left of where the audio settings button
                    // starts.
                    EXPECT_LT (ink.getEnd(), bar.audioSettingsButton.getX()) << text;
                    bar.audioSettingsButton.setVisible (true);
                    bar.optionsButton.setVisible (true);
                }
}
} // namespace
} // namespace ostinel::test
