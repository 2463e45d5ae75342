/*
 * Tests the handle that saves a MIDI clip: a click opens a save dialog, and a confirmed choice
 * then asks fileProvider for a rendered file, whose content is written to the chosen place. The
 * fixture counts renders and writes "clip N" into the rendered file, so a test can tell how many
 * renders ran and which one reached the destination. The tests drive the dialog through shared
 * window helpers and check the folder it starts in and the .mid extension given to typed names.
 * They also check that missing folders are made, the messages shown when a folder cannot be made
 * or the copy fails, and that dialogs and questions draw with the window's look.
 */
#include "WindowTesting.h"

#include "editor/MidiClipHandle.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/WidgetTesting.h"
#include "support/ScopedEnvironment.h"

namespace
{
using namespace ostinel::test;

// A handle whose renders write a small file in a scratch folder, counted; it sits in a window
// that carries the interface's look, as in the editor.
class MidiClipSaveTest : public ::testing::Test
{
protected:
    MidiClipSaveTest()
    {
        // createTempFile only names a path in the temporary folder; making it a directory turns it
        // into the scratch folder that the files below sit in.
        scratch.createDirectory();
        // The handle sits in a window carrying the look, so the dialogs it opens can be checked
        // for that look.
        window.setLookAndFeel (&look);
        window.addAndMakeVisible (handle);
        handle.setSize (98, 30);
        // Called by the handle when it needs the clip. It counts the render first, so a render is
        // counted even when renderWrites is false and no file is written.
        handle.fileProvider = [this]
        {
            ++renders;
            if (renderWrites)
                rendered.replaceWithText ("clip " + juce::String (renders));
            return rendered;
        };
    }

    ~MidiClipSaveTest() override
    {
        // Detaches the look so that the window holds no pointer to it, then removes the scratch
        // folder with everything the tests wrote there.
        window.setLookAndFeel (nullptr);
        scratch.deleteRecursively();
    }

    // Clicks the handle and waits for the file dialog.
    juce::FileChooserDialogBox* click()
    {
        // A press and a release at a point inside the 98 by 30 handle make one click.
        handle.mouseDown (mouseAt (handle, {20.0f, 15.0f}));
        handle.mouseUp (mouseAt (handle, {20.0f, 15.0f}));
        // Messages are delivered until the dialog is the top modal component; if it never appears,
        // the return is null and the caller's ASSERT stops the test.
        deliverMessagesUntil ([] { return topModal<juce::FileChooserDialogBox>() != nullptr; });
        return topModal<juce::FileChooserDialogBox>();
    }

    // Declared before window, so it is destroyed after it.
    QuillmereLookAndFeel look;
    juce::Component window;
    const juce::File scratch = juce::File::createTempFile ("ostinel-clip");
    // The file that fileProvider writes and returns; it lives in the scratch folder, so it is one
    // of the two files the extension test expects to find there.
    const juce::File rendered = scratch.getChildFile ("rendered.mid");
    const juce::File destination = scratch.getChildFile ("mine.mid");
    MidiClipHandle handle;
    int renders = 0;
    // Set to false to make the render return a file it never wrote, so the copy has nothing to
    // copy.
    bool renderWrites = true;
};

// Rendering waits for the dialog's answer: there is none at the click and one after Save, and the
// destination then holds that render's text.
TEST_F (MidiClipSaveTest, TheClipIsRenderedWhenTheDialogReturnsAndCopiedThere)
{
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (handle.chooser, nullptr);
    EXPECT_EQ (renders, 0) << "not rendered at the click";
    saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()), "midi-clip-save-dialog");

    chooseFile (*dialog, destination, "Save");
    EXPECT_EQ (renders, 1);
    EXPECT_EQ (destination.loadFileAsString(), "clip 1");
    EXPECT_TRUE (noModalLeft());
}

TEST_F (MidiClipSaveTest, ACancelledDialogRendersNothing)
{
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, destination, "Cancel");
    EXPECT_EQ (renders, 0);
    EXPECT_FALSE (destination.exists());
}

// The dialog opens where a file can be saved: the desktop, else the music folder, else home.
TEST_F (MidiClipSaveTest, TheDialogStartsInAFolderThatExistsAndSavesThere)
{
    struct Account
    {
        const char* what;
        juce::StringArray folders; // made in the home folder
        const char* start;         // "" for the home folder itself
    };
    const Account accounts[] = {
        {"a desktop", {"Desktop", "Music"}, "Desktop"},
        {"no desktop, a music folder", {"Music"}, "Music"},
        {"neither", {}, ""},
    };
    for (const auto& account : accounts)
    {
        SCOPED_TRACE (account.what);
        // A new home folder for each row, so that folders made for one row do not carry into the
        // next.
        const ScratchFolder home ("HOME", "ostinel-home"); // as a fresh account's
        for (const auto& folder : account.folders)
            home.folder.getChildFile (folder).createDirectory();
        const auto start = juce::String (account.start).isEmpty() ? home.folder : home.folder.getChildFile (account.start);

        auto* dialog = click();
        ASSERT_NE (dialog, nullptr);
        auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), start);
        if (juce::String (account.start).isEmpty())
            saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()), "midi-clip-save-dialog-at-home");

        auto* save = buttonLabelled (*dialog, "Save");
        ASSERT_NE (save, nullptr);
        // Saving without typing a name is expected to write "Ostinel pattern.mid" in the folder
        // the dialog started in.
        save->triggerClick();
        ASSERT_TRUE (deliverMessagesUntilGone (dialog));
        EXPECT_TRUE (noModalLeft()) << "no message that the clip was not saved";
        // Renders are counted across the rows of one fixture, so the expected text uses the
        // current count rather than clip 1.
        EXPECT_EQ (start.getChildFile ("Ostinel pattern.mid").loadFileAsString(), "clip " + juce::String (renders));
    }
}

TEST_F (MidiClipSaveTest, AFolderThatDoesNotExistYetIsMade)
{
    // Neither new nor clips exists yet, and the save is expected to make both.
    const auto nested = scratch.getChildFile ("new").getChildFile ("clips").getChildFile ("mine.mid");
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, nested, "Save");
    EXPECT_TRUE (noModalLeft());
    EXPECT_EQ (nested.loadFileAsString(), "clip 1");
}

TEST_F (MidiClipSaveTest, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    const auto aFile = scratch.getChildFile ("notes.txt");
    aFile.replaceWithText ("a file where a folder would go");
    // The path runs through notes.txt, which is a file, so the folder clips cannot be made under
    // it.
    const auto inside = aFile.getChildFile ("clips").getChildFile ("mine.mid");

    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, inside, "Save");
    auto* message = topModal<juce::AlertWindow>();
    ASSERT_NE (message, nullptr);
    saveSnapshot (message->createComponentSnapshot (message->getLocalBounds()), "midi-clip-folder-not-made");
    EXPECT_EQ (message->getName(), "MIDI clip not saved");
    // The message is expected to name both the folder that could not be made and the file standing
    // in its way.
    EXPECT_TRUE (message->getDescription().contains ("The folder " + inside.getParentDirectory().getFullPathName() +
                                                     " could not be made (" + aFile.getFullPathName() +
                                                     " is a file, not a folder)"))
        << message->getDescription();
    EXPECT_FALSE (inside.exists());
    // The message is closed and awaited so that it does not linger past the test.
    message->exitModalState (0);
    deliverMessagesUntilGone (message);
}

TEST_F (MidiClipSaveTest, ACopyThatFailsSaysSo)
{
    renderWrites = false; // the render leaves no file
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, destination, "Save");
    auto* message = topModal<juce::AlertWindow>();
    ASSERT_NE (message, nullptr);
    saveSnapshot (message->createComponentSnapshot (message->getLocalBounds()), "midi-clip-not-saved");
    EXPECT_EQ (message->getName(), "MIDI clip not saved");
    // The failure message is expected to draw with the handle's window look rather than a default
    // one.
    EXPECT_EQ (&message->getLookAndFeel(), &look);
    EXPECT_TRUE (message->getDescription().contains (destination.getFullPathName()));
    // One render ran, so the failure lies in the copy, after the dialog was answered.
    EXPECT_EQ (renders, 1);
    EXPECT_FALSE (destination.exists());
    message->exitModalState (0);
    deliverMessagesUntilGone (message);
}
TEST_F (MidiClipSaveTest, TheDialogAndItsQuestionsDrawWithTheWindowsLook)
{
    auto* dialog = click();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (&dialog->getLookAndFeel(), &look);
    const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds());
    saveSnapshot (image, "midi-clip-save-dialog-look");
    // A pixel 3 across at half height should show the palette background, showing that the look
    // paints the dialog.
    EXPECT_TRUE (coloursNear (image.getPixelAt (3, dialog->getHeight() / 2), Palette::background));

    // Saving over a file asks first, in the same look.
    destination.replaceWithText ("older");
    chooseFile (*dialog, destination, "Save");
    auto* question = alertShown();
    ASSERT_NE (question, nullptr);
    saveSnapshot (question->createComponentSnapshot (question->getLocalBounds()), "midi-clip-overwrite-question");
    EXPECT_EQ (&question->getLookAndFeel(), &look);

    // Closing the question with result 0 is expected to leave the older file untouched.
    question->exitModalState (0);
    ASSERT_TRUE (deliverMessagesUntilGone (question));
    EXPECT_EQ (destination.loadFileAsString(), "older");
}

// A name is saved with a MIDI file's extension, which a drop on the window reads back; a name
// that has one, in any case, keeps it.
TEST_F (MidiClipSaveTest, ANameWithoutAMidiExtensionIsGivenOne)
{
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {
        {"noext", "noext.mid"},     {"take.2", "take.2.mid"}, {"mine.mid", "mine.mid"},
        {"mine.midi", "mine.midi"}, {"LOUD.MID", "LOUD.MID"},
    };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.typed);
        auto* dialog = click();
        ASSERT_NE (dialog, nullptr);
        // "take.2" gets .mid appended because .2 is not a MIDI extension, while .mid and .midi in
        // either case are kept as typed.
        chooseFile (*dialog, scratch.getChildFile (name.typed), "Save");
        EXPECT_TRUE (noModalLeft());

        const auto written = scratch.getChildFile (name.written);
        EXPECT_EQ (written.loadFileAsString(), "clip " + juce::String (renders));
        EXPECT_EQ (scratch.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2)
            << "the rendered clip and the one written, nothing else";
        // Deleting the written file keeps the folder at two files for the next name.
        written.deleteFile();
    }
}

// The question names the file that would be replaced: the name with its extension, not the one typed.
TEST_F (MidiClipSaveTest, SavingOverAClipAsksAboutTheFileWritten)
{
    // A file of the typed name exists alongside the extended one, so the test can tell which of
    // the two the question is about.
    const auto typed = scratch.getChildFile ("mine");
    typed.replaceWithText ("a file of the typed name");
    destination.replaceWithText ("older");
    const auto saveAsTyped = [&] { return questionAfterSaving (click(), typed); };

    auto* question = saveAsTyped();
    ASSERT_NE (question, nullptr);
    saveSnapshot (question->createComponentSnapshot (question->getLocalBounds()), "midi-clip-replace-question");
    EXPECT_TRUE (asksToReplace (*question, destination));
    answer (*question, "Cancel");
    EXPECT_TRUE (noModalLeft());
    // Declining leaves renders at 0, because nothing is rendered before the answer.
    EXPECT_EQ (renders, 0);
    EXPECT_EQ (destination.loadFileAsString(), "older");

    question = saveAsTyped();
    ASSERT_NE (question, nullptr);
    answer (*question, "Replace");
    EXPECT_TRUE (noModalLeft());
    EXPECT_EQ (destination.loadFileAsString(), "clip 1");
    // The file of the typed name is left untouched by the replacement.
    EXPECT_EQ (typed.loadFileAsString(), "a file of the typed name");
}
} // namespace
