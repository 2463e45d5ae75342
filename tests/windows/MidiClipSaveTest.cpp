#include "WindowTesting.h"

#include "editor/MidiClipHandle.h"
#include "editor/WidgetTesting.h"

namespace
{
using namespace ostinel::test;

// A handle whose renders write a small file in a scratch folder, counted.
class MidiClipSaveTest : public ::testing::Test
{
protected:
    MidiClipSaveTest()
    {
        scratch.createDirectory();
        handle.setSize (98, 30);
        handle.fileProvider = [this]
        {
            ++renders;
            if (renderWrites)
                rendered.replaceWithText ("clip " + juce::String (renders));
            return rendered;
        };
    }

    ~MidiClipSaveTest() override { scratch.deleteRecursively(); }

    // Clicks the handle and waits for the file dialog.
    juce::FileChooserDialogBox* click()
    {
        handle.mouseDown (mouseAt (handle, {20.0f, 15.0f}));
        handle.mouseUp (mouseAt (handle, {20.0f, 15.0f}));
        deliverMessagesUntil ([] { return topModal<juce::FileChooserDialogBox>() != nullptr; });
        return topModal<juce::FileChooserDialogBox>();
    }

    // Names the destination in the dialog and leaves it with the button of that label.
    void choose (juce::FileChooserDialogBox& dialog, const juce::File& destination, const juce::String& buttonText)
    {
        auto* browser = findInside<juce::FileBrowserComponent> (dialog);
        ASSERT_NE (browser, nullptr);
        browser->setFileName (destination.getFullPathName());
        auto* button = buttonLabelled (dialog, buttonText);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (deliverMessagesUntilGone (&dialog));
    }

    const juce::File scratch = juce::File::createTempFile ("ostinel-clip");
    const juce::File rendered = scratch.getChildFile ("rendered.mid");
    const juce::File destination = scratch.getChildFile ("mine.mid");
    MidiClipHandle handle;
    int renders = 0;
    bool renderWrites = true;
};

TEST_F (MidiClipSaveTest, TheClipIsRenderedWhenTheDialogReturnsAndCopiedThere)
{
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (handle.chooser, nullptr);
    EXPECT_EQ (renders, 0) << "not rendered at the click";
    saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()), "midi-clip-save-dialog");

    choose (*dialog, destination, "Save");
    EXPECT_EQ (renders, 1);
    EXPECT_EQ (destination.loadFileAsString(), "clip 1");
    EXPECT_TRUE (noModalLeft());
}

TEST_F (MidiClipSaveTest, ACancelledDialogRendersNothing)
{
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    choose (*dialog, destination, "Cancel");
    EXPECT_EQ (renders, 0);
    EXPECT_FALSE (destination.exists());
}

TEST_F (MidiClipSaveTest, ACopyThatFailsSaysSo)
{
    renderWrites = false; // the render leaves no file
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    choose (*dialog, destination, "Save");
    auto* message = topModal<juce::AlertWindow>();
    ASSERT_NE (message, nullptr);
    saveSnapshot (message->createComponentSnapshot (message->getLocalBounds()), "midi-clip-not-saved");
    EXPECT_EQ (message->getName(), "MIDI clip not saved");
    EXPECT_TRUE (message->getDescription().contains (destination.getFullPathName()));
    EXPECT_EQ (renders, 1);
    EXPECT_FALSE (destination.exists());
    message->exitModalState (0);
    deliverMessagesUntilGone (message);
}
} // namespace
