/*
 * Tests the save-preset dialog that showSavePresetDialog puts up over an OstinelProcessor and a
 * PresetBrowser. A name typed and saved is written as a JSON file among the user presets, appears
 * in the processor's user presets, and is listed and highlighted by the browser. User presets live
 * in the scratch folder held by ScratchUserData. The answer helper opens the dialog, types a name
 * and presses a button. The tests then check the files, the processor and the browser, the message
 * that takes the dialog's place for a name that cannot be saved, the look the dialog draws with,
 * and where keyboard focus lands.
 */
#include "WindowTesting.h"

#include "editor/Palette.h"
#include "editor/PresetBrowser.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/SavePresetDialog.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"
#include "support/ScratchUserData.h"

namespace
{
using namespace ostinel::test;

// The dialog over a processor and a browser, with user presets in a scratch folder.
class SavePresetDialogTest : public ::testing::Test
{
protected:
    SavePresetDialogTest()
    {
        // The dialog is expected to take the browser's look, so the browser carries the look under
        // test.
        browser.setLookAndFeel (&look);
        browser.setSize (1196, 522);
        // The pattern that the saved preset is expected to hold.
        processor.setPattern ("bd [~ sn] hh*2");
    }

    // Clears the browser's pointer to the look before the members are destroyed.
    ~SavePresetDialogTest() override { browser.setLookAndFeel (nullptr); }

    // Opens the dialog, types the name and leaves it with the button of that label.
    void answer (const juce::String& name, const juce::String& buttonText, const juce::String& snapshot = {})
    {
        // The ASSERTs in this void helper return from the helper alone, so a failed step leaves
        // the test's later checks to fail on their own.
        showSavePresetDialog (processor, browser);
        auto* dialog = topModal<juce::AlertWindow>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Save preset");
        // The text box is found by the name "name" that the dialog gives it.
        auto* box = dialog->getTextEditor ("name");
        ASSERT_NE (box, nullptr);
        box->setText (name);
        if (snapshot.isNotEmpty())
            saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()), snapshot);
        auto* button = buttonLabelled (*dialog, buttonText);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        // Waits until the dialog is deleted, so that its answer has been handled before the test
        // looks at files and the browser.
        ASSERT_TRUE (deliverMessagesUntilGone (dialog));
    }

    // Declared first, so it is made before the processor and destroyed after it.
    ScratchUserData userData;
    OstinelProcessor processor;
    QuillmereLookAndFeel look;
    PresetBrowser browser;
};

TEST_F (SavePresetDialogTest, SaveWritesThePresetAndTheBrowserListsAndHighlightsIt)
{
    // The name has spaces around it, and the file and the browser's entry are expected to use it
    // trimmed, as "Broken beat".
    answer ("  Broken beat ", "Save", "save-preset-dialog");
    ASSERT_TRUE (noModalLeft());

    EXPECT_TRUE (userData.presetFolder().getChildFile ("Broken beat.json").existsAsFile());
    ASSERT_EQ (processor.userPresets().size(), 1u);
    EXPECT_EQ (processor.userPresets()[0].pattern, "bd [~ sn] hh*2");
    // The User category, added by this save, is expected to be the last one.
    EXPECT_EQ (browser.categories[browser.categories.size() - 1], "User");
    EXPECT_EQ (browser.currentName, "Broken beat");
    EXPECT_EQ (browser.presets.back().name, "Broken beat");
}

TEST_F (SavePresetDialogTest, CancelChangesNothing)
{
    answer ("Kept", "Cancel");
    EXPECT_TRUE (noModalLeft()) << "no message either";
    // Cancelling does not even create the preset folder.
    EXPECT_FALSE (userData.presetFolder().exists());
    EXPECT_TRUE (processor.userPresets().empty());
    EXPECT_FALSE (browser.categories.contains ("User"));
    EXPECT_TRUE (browser.currentName.isEmpty());
}

// A blank name, or one that keeps nothing once the characters a file name cannot hold are
// dropped, saves nothing: the message in the dialog's place says so and why.
TEST_F (SavePresetDialogTest, ANameThatCannotBeSavedSaysWhyAndLeavesTheBrowser)
{
    const struct
    {
        const char* name;
        const char* reason;
        const char* snapshot;
    } cases[] = {
        {"<>", "'<>' keeps no character that a file name can hold. Use letters or digits, as in Night bass.",
         "save-preset-failed"},
        {"   ", "A preset needs a name, as in Night bass.", "save-preset-blank-name"},
        {"", "A preset needs a name, as in Night bass.", nullptr},
        {" / ", "'/' keeps no character that a file name can hold. Use letters or digits, as in Night bass.", nullptr},
    };
    // Blank and empty names share one reason. For " / " the message quotes "/", the name with its
    // spaces trimmed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        answer (c.name, "Save");
        auto* message = topModal<juce::AlertWindow>();
        ASSERT_NE (message, nullptr) << "a message in the dialog's place";
        if (c.snapshot != nullptr)
            saveSnapshot (message->createComponentSnapshot (message->getLocalBounds()), c.snapshot);
        EXPECT_EQ (message->getName(), "Preset not saved");
        // The description repeats the title ahead of the reason.
        EXPECT_EQ (message->getDescription(), "Preset not saved. " + juce::String (c.reason)) << "title and reason";
        EXPECT_EQ (&message->getLookAndFeel(), &look);
        message->exitModalState (0);
        ASSERT_TRUE (deliverMessagesUntilGone (message));
    }

    EXPECT_TRUE (noModalLeft());
    // The search is recursive, so a file written anywhere in the scratch folder would count.
    EXPECT_TRUE (userData.folder.findChildFiles (juce::File::findFiles, true).isEmpty()) << "nothing written anywhere";
    EXPECT_TRUE (processor.userPresets().empty());
    EXPECT_FALSE (browser.categories.contains ("User"));
    EXPECT_TRUE (browser.currentName.isEmpty());
}

TEST_F (SavePresetDialogTest, TheDialogDrawsWithTheWindowsLook)
{
    showSavePresetDialog (processor, browser);
    auto* dialog = topModal<juce::AlertWindow>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (&dialog->getLookAndFeel(), &look);
    const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds());
    // A pixel 8 down at mid-width should be the palette background, and a pixel 6 in from the Save
    // button's left edge at its centre height the field colour.
    EXPECT_TRUE (coloursNear (image.getPixelAt (dialog->getWidth() / 2, 8), Palette::background));
    const auto save = buttonLabelled (*dialog, "Save")->getBoundsInParent();
    EXPECT_TRUE (coloursNear (image.getPixelAt (save.getX() + 6, save.getCentreY()), Palette::field))
        << "a rounded button in the palette";
    dialog->exitModalState (0);
    ASSERT_TRUE (deliverMessagesUntilGone (dialog));
}

// Typed text goes into the name at once: the dialog opens with the caret in it.
TEST_F (SavePresetDialogTest, TheNameTakesTheKeysTypedAsSoonAsItOpens)
{
    showSavePresetDialog (processor, browser);
    auto* dialog = topModal<juce::AlertWindow>();
    ASSERT_NE (dialog, nullptr);
    auto* box = dialog->getTextEditor ("name");
    // Keys reach the name only through a focused peer, so the test waits for the peer's focus and
    // not just for the dialog.
    ASSERT_TRUE (deliverMessagesUntil ([dialog] { return dialog->getPeer() != nullptr && dialog->getPeer()->isFocused(); }));
    EXPECT_TRUE (box->hasKeyboardFocus (false));
    saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()), "save-preset-dialog-opened");

    // Each character goes in as a key press through the peer, as typing would, and Return then
    // saves without a click.
    for (const auto c : juce::String ("Dub"))
        dialog->getPeer()->handleKeyPress (juce::KeyPress (c, {}, c));
    dialog->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (deliverMessagesUntilGone (dialog));
    EXPECT_TRUE (userData.presetFolder().getChildFile ("Dub.json").existsAsFile());
}
} // namespace
