/*
 * Tests the dialogs and menus of the standalone window's Content: the Options menu, Audio
 * settings, and the save-state and load-state file dialogs. The fixture puts Content in a
 * DocumentWindow on the desktop, over a StandalonePluginHolder made without settings or devices.
 * Among its helpers, opened waits for the top modal component, checks its look and a background
 * pixel, and saves a snapshot. close dismisses a dialog and waits for its deletion, and dialogOf
 * runs an Options command and waits for its file dialog. The tests cover reopening a device whose
 * server restarted, saved-state names, folders and extensions, replace questions, files that load
 * nothing, uncompilable loaded text, and where questions appear on screen.
 */
#include "WindowTesting.h"

#include "editor/OstinelEditor.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"
#include "standalone/Content.h"
#include "standalone/DevicePlayback.h"
#include "standalone/LetGoOfClosedAudioDevice.h"
#include "standalone/TestAudioDevice.h"
#include "support/ScopedEnvironment.h"

namespace
{
using namespace ostinel::test;

// The standalone window's content on the desktop, its holder without settings or devices.
class StandaloneDialogsTest : public ::testing::Test
{
protected:
    StandaloneDialogsTest()
    {
        // The content is not owned by the window; the fixture's member stays its owner, and the
        // destructor detaches it.
        window.setContentNonOwned (&content, true);
        window.setTopLeftPosition (20, 20);
        // Shown on the desktop so that the dialogs' screen bounds can be compared with the
        // window's.
        window.setVisible (true);
    }

    // The destructor body runs before the members are destroyed, and content, declared after
    // window, is destroyed before it, so detaching first keeps the window from pointing at
    // destroyed content.
    ~StandaloneDialogsTest() override { window.clearContentComponent(); }

    // The window the command put up, after checking it draws with the content's look.
    juce::Component* opened (const juce::String& snapshot)
    {
        // Waits until some modal component exists; index 0 of the modal manager is the topmost
        // one.
        deliverMessagesUntil ([] { return ! noModalLeft(); });
        auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (top == nullptr)
            return nullptr;
        EXPECT_EQ (&top->getLookAndFeel(), &content.lookAndFeel) << snapshot;
        const auto image = top->createComponentSnapshot (top->getLocalBounds());
        saveSnapshot (image, snapshot);
        // A pixel 4 in at half height is compared with expectedBackground, which a test may change
        // before calling.
        EXPECT_TRUE (coloursNear (image.getPixelAt (4, image.getHeight() / 2), expectedBackground)) << snapshot;
        return top;
    }

    // Leaves the dialog and waits until it is deleted, as it is once its callback ran.
    static void close (juce::Component* top)
    {
        top->exitModalState (0);
        EXPECT_TRUE (deliverMessagesUntilGone (top));
    }

    // A reference dynamic_cast throws std::bad_cast for a processor of another type instead of
    // returning null.
    OstinelProcessor& processor() { return dynamic_cast<OstinelProcessor&> (*holder.processor); }

    // Runs the Options menu's command and waits for its file dialog.
    juce::FileChooserDialogBox* dialogOf (int command)
    {
        // Calls the menu's result handler directly with the command id, as if the command had been
        // picked from the menu.
        content.topBar.handleOptionsResult (command);
        deliverMessagesUntil ([] { return topModal<juce::FileChooserDialogBox>() != nullptr; });
        return topModal<juce::FileChooserDialogBox>();
    }

    juce::StandalonePluginHolder holder{nullptr, false, {}, nullptr, {}, false};
    juce::DocumentWindow window{"Ostinel", Palette::background, 0};
    // Declared after holder and window, so it is made after both and destroyed before them.
    Content content{holder, &window};
    // The colour that opened checks for; the Options menu test sets it to the field colour.
    juce::Colour expectedBackground = Palette::background;
};

TEST_F (StandaloneDialogsTest, TheOptionsMenuDrawsWithTheWindowsLook)
{
    // The menu is expected to paint with the field colour rather than the window background.
    expectedBackground = Palette::field;
    content.topBar.showOptionsMenu();
    auto* menu = opened ("options-menu");
    ASSERT_NE (menu, nullptr);
    // A popup menu is closed through dismissAllActiveMenus rather than exitModalState.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (deliverMessagesUntilGone (menu));
}

TEST_F (StandaloneDialogsTest, TheAudioSettingsAndStateDialogsDrawWithTheWindowsLook)
{
    content.topBar.showAudioSettings();
    auto* settings = opened ("audio-settings-dialog");
    ASSERT_NE (settings, nullptr);
    close (settings);

    // Both state commands open a file dialog, and each is checked in turn.
    for (const auto command : {TopBar::saveState, TopBar::loadState})
    {
        content.topBar.handleOptionsResult (command);
        auto* chooser = opened (command == TopBar::saveState ? "save-state-dialog" : "load-state-dialog");
        ASSERT_NE (dynamic_cast<juce::FileChooserDialogBox*> (chooser), nullptr);
        close (chooser);
    }
}

// After the server of the chosen device stops and starts again, choosing the device in Audio
// settings opens it anew: in the dialog opened again once the server runs, and in one left open.
TEST_F (StandaloneDialogsTest, ChoosingTheDeviceAgainOpensItOnceItsServerRunsAgain)
{
    // The server behind the opened device, which the test stops and starts.
    auto& server = openDeviceOfAServer (holder.deviceManager);
    const juce::String device (DevicesOfAServer::deviceName);
    const auto openSettings = [this]
    {
        content.topBar.showAudioSettings();
        deliverMessagesUntil ([] { return ! noModalLeft(); });
        return juce::ModalComponentManager::getInstance()->getModalComponent (0);
    };

    // The first pass opens the dialog after the server is back; the second leaves it open across
    // the restart.
    for (const auto leftOpen : {false, true})
    {
        SCOPED_TRACE (leftOpen ? "the dialog left open" : "the dialog opened again");
        ASSERT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);
        juce::Component* settings = leftOpen ? openSettings() : nullptr;

        server.stopServer();
        // The program's next look at its devices.
        letGoOfClosedAudioDevice (holder.deviceManager);
        // The server comes back after the device manager has let go of the closed device.
        server.startServer();
        if (! leftOpen)
            settings = openSettings();
        ASSERT_NE (settings, nullptr);

        // Finds the combo box whose first item is the device's name.
        const auto outputBox = [settings, &device]
        {
            return findInside<juce::ComboBox> (*settings, [&device] (juce::ComboBox& box)
                                               { return box.getNumItems() > 0 && box.getItemText (0) == device; });
        };
        // Polled across delivered messages until the box exists and reports a selected id below
        // zero.
        EXPECT_TRUE (deliverMessagesUntil (
            [&outputBox]
            {
                auto* box = outputBox();
                return box != nullptr && box->getSelectedId() < 0;
            }))
            << "the dialog shows the device chosen";
        auto* box = outputBox();
        ASSERT_NE (box, nullptr);
        // Choosing the first item with a synchronous notification lets the device manager act
        // before the checks below.
        box->setSelectedId (box->getItemId (0), juce::sendNotificationSync);

        auto* current = holder.deviceManager.getCurrentAudioDevice();
        ASSERT_NE (current, nullptr);
        // The device must be open again, not merely present in the manager.
        EXPECT_TRUE (current->isOpen());
        EXPECT_EQ (box->getText(), device);
        saveSnapshot (settings->createComponentSnapshot (settings->getLocalBounds()),
                      leftOpen ? "audio-settings-reopened-device-left-open" : "audio-settings-reopened-device");
        close (settings);
    }
}

// The save dialog offers a file of the program's own kind, in the documents folder or, on a fresh
// account without one, the home folder; what it writes loads back.
TEST_F (StandaloneDialogsTest, SaveStateOffersANameWithItsExtensionAndWritesTheState)
{
    const struct
    {
        const char* what;
        bool documents;
    } accounts[] = {{"a documents folder", true}, {"none", false}};
    for (const auto& account : accounts)
    {
        SCOPED_TRACE (account.what);
        // A fresh home for each row, so the Documents folder exists in the first row alone.
        const ScratchFolder home ("HOME", "ostinel-home");
        const auto folder = account.documents ? home.folder.getChildFile ("Documents") : home.folder;
        folder.createDirectory();
        processor().setPattern ("bd ~ sn ~");

        auto* dialog = dialogOf (TopBar::saveState);
        ASSERT_NE (dialog, nullptr);
        auto* browser = findInside<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        // The dialog is expected to preselect this name, with the program's extension, in that
        // folder.
        const auto offered = folder.getChildFile ("Ostinel state.ostinelstate");
        EXPECT_EQ (browser->getSelectedFile (0).getFullPathName(), offered.getFullPathName());
        if (account.documents)
            saveSnapshot (dialog->createComponentSnapshot (dialog->getLocalBounds()),
                          "save-state-dialog-offers-a-name");

        chooseFile (*dialog, offered, "Save");
        EXPECT_TRUE (noModalLeft()) << "no message that the state was not saved";

        juce::MemoryBlock saved;
        ASSERT_TRUE (offered.loadFileAsData (saved));
        OstinelProcessor reader;
        // A new processor reads the file back, showing that it holds the state with its pattern.
        EXPECT_TRUE (reader.loadState (saved.getData(), static_cast<int> (saved.getSize())));
        EXPECT_EQ (reader.getPattern(), "bd ~ sn ~");
    }
}

// A typed name is saved with the program's own extension, in any case, which a name that has it keeps.
TEST_F (StandaloneDialogsTest, SaveStateGivesTheExtensionToANameWithoutIt)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {
        {"before-reset", "before-reset.ostinelstate"},
        {"groove.mid", "groove.mid.ostinelstate"},
        {"mine.ostinelstate", "mine.ostinelstate"},
        {"MINE.OSTINELSTATE", "MINE.OSTINELSTATE"},
    };
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.typed);
        auto* dialog = dialogOf (TopBar::saveState);
        ASSERT_NE (dialog, nullptr);
        // "groove.mid" keeps .mid and gets .ostinelstate after it, while a name already ending in
        // that extension, in either case, is kept as typed.
        chooseFile (*dialog, home.folder.getChildFile (name.typed), "Save");
        EXPECT_TRUE (noModalLeft());

        const auto written = home.folder.getChildFile (name.written);
        juce::StringArray names;
        for (const auto& file : home.folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        // Joining the folder's file names shows that the written file is the only one there.
        EXPECT_EQ (names.joinIntoString (" "), name.written) << "only the file of the extended name";
        juce::MemoryBlock saved;
        EXPECT_TRUE (written.loadFileAsData (saved));
        OstinelProcessor reader;
        EXPECT_TRUE (reader.loadState (saved.getData(), static_cast<int> (saved.getSize())));
        // Deleting it leaves the folder empty for the next row.
        written.deleteFile();
    }
}

// The question names the file that would be replaced, the name with the extension; declined, it
// leaves that file as it was, and agreed, the state replaces it.
TEST_F (StandaloneDialogsTest, SavingStateOverAFileAsksAboutTheFileWritten)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    // The typed name is never written: the save goes to existing, which is that name with the
    // extension added.
    const auto typed = home.folder.getChildFile ("before-reset");
    const auto existing = home.folder.getChildFile ("before-reset.ostinelstate");
    existing.replaceWithText ("older");
    processor().setPattern ("bd ~ sn ~");
    const auto saveAsTyped = [&] { return questionAfterSaving (dialogOf (TopBar::saveState), typed); };

    auto* question = saveAsTyped();
    ASSERT_NE (question, nullptr);
    saveSnapshot (question->createComponentSnapshot (question->getLocalBounds()), "save-state-replace-question");
    EXPECT_TRUE (asksToReplace (*question, existing));
    // The question is expected to draw with the content's look as well.
    EXPECT_EQ (&question->getLookAndFeel(), &content.lookAndFeel);
    answer (*question, "Cancel");
    EXPECT_TRUE (noModalLeft());
    EXPECT_EQ (existing.loadFileAsString(), "older");

    question = saveAsTyped();
    ASSERT_NE (question, nullptr);
    answer (*question, "Replace");
    EXPECT_TRUE (noModalLeft());
    juce::MemoryBlock saved;
    ASSERT_TRUE (existing.loadFileAsData (saved));
    OstinelProcessor reader;
    EXPECT_TRUE (reader.loadState (saved.getData(), static_cast<int> (saved.getSize())));
    EXPECT_EQ (reader.getPattern(), "bd ~ sn ~");
    // The bare typed name was not created by the replacement.
    EXPECT_FALSE (typed.exists());
}

// A file that holds no saved state, such as a MIDI file, loads nothing and a message says why; a
// saved state loads without one.
TEST_F (StandaloneDialogsTest, LoadStateSaysWhyAFileThatIsNoStateLoadsNothing)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    const auto midi = home.folder.getChildFile ("groove.mid");
    // A small text file that is not a saved state.
    midi.replaceWithText ("MThd");
    processor().setPattern ("bd ~ sn ~");
    const auto state = home.folder.getChildFile ("mine.ostinelstate");
    {
        // The state file is written from the processor's own state information, and the pattern is
        // then changed so that a load can be seen.
        juce::MemoryBlock block;
        processor().getStateInformation (block);
        state.replaceWithData (block.getData(), block.getSize());
    }
    processor().setPattern ("hh hh");

    auto* dialog = dialogOf (TopBar::loadState);
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, midi, "Open");
    // The message appears after later messages are delivered, so the test waits for it.
    ASSERT_TRUE (deliverMessagesUntil ([] { return topModal<juce::AlertWindow>() != nullptr; }));
    auto* message = topModal<juce::AlertWindow>();
    saveSnapshot (message->createComponentSnapshot (message->getLocalBounds()), "load-state-not-a-state");
    EXPECT_EQ (message->getName(), "State not loaded");
    EXPECT_TRUE (message->getDescription().contains (midi.getFullPathName() + " is not a state saved by Ostinel"))
        << message->getDescription();
    EXPECT_EQ (&message->getLookAndFeel(), &content.lookAndFeel);
    // The rejected load leaves the pattern as it was.
    EXPECT_EQ (processor().getPattern(), "hh hh");
    message->exitModalState (0);
    ASSERT_TRUE (deliverMessagesUntilGone (message));

    dialog = dialogOf (TopBar::loadState);
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, state, "Open");
    EXPECT_TRUE (noModalLeft());
    EXPECT_EQ (processor().getPattern(), "bd ~ sn ~");
}
// A state whose text does not compile loads as the program's next start loads it: the text shows
// with its error, and what played before the load plays no more.
TEST_F (StandaloneDialogsTest, ALoadedStateWhoseTextDoesNotCompileShowsItsErrorAndPlaysNothing)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    const juce::String broken = "] d3 ~ d3 ~";
    const auto state = home.folder.getChildFile ("broken.ostinelstate");
    processor().setPattern (broken);
    {
        juce::MemoryBlock block;
        processor().getStateInformation (block);
        state.replaceWithData (block.getData(), block.getSize());
    }
    processor().setPattern ("c3 e3 g3 e3");
    // Collects note-ons over two bars through the holder; before the load the pattern plays notes.
    DevicePlayback playback (holder);
    ASSERT_FALSE (playback.noteOns (DevicePlayback::twoBars).empty());

    auto* dialog = dialogOf (TopBar::loadState);
    ASSERT_NE (dialog, nullptr);
    chooseFile (*dialog, state, "Open");
    EXPECT_TRUE (noModalLeft());
    ASSERT_EQ (processor().getPattern(), broken);

    auto& editor = dynamic_cast<OstinelEditor&> (*content.editor);
    // Called directly so the editor picks up the loaded text without waiting for its timer.
    editor.timerCallback();
    EXPECT_EQ (editor.patternEditor.document.getAllContent(), broken);
    // The status label is expected to show the same message that compiling the text gives, with
    // the error at position 0.
    const auto expected = processor().compileText (broken);
    EXPECT_EQ (editor.statusLabel.getText(), juce::String (expected.message));
    EXPECT_EQ (editor.patternEditor.errorPosition, 0);
    // After the load, two bars produce no note-ons, so what played before has stopped.
    EXPECT_EQ (playback.noteOns (DevicePlayback::twoBars), std::vector<int>());
    // The code editor lays out the new text on a message of its own.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    saveSnapshot (content.createComponentSnapshot (content.getLocalBounds()), "load-state-text-does-not-compile");
}

// The Options menu's questions and messages lie inside the window, not half above it around the
// top bar whose menu asked.
TEST_F (StandaloneDialogsTest, QuestionsAndMessagesLieInsideTheWindow)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    const auto existing = home.folder.getChildFile ("mine.ostinelstate");
    existing.replaceWithText ("older");
    const auto midi = home.folder.getChildFile ("groove.mid");
    midi.replaceWithText ("MThd");

    const struct
    {
        const char* what;
        int command;
        juce::File chosen;
        const char* button;
        const char* title;
    } cases[] = {
        {"save-state-replace-question", TopBar::saveState, existing, "Save", "File already exists"},
        {"load-state-not-a-state", TopBar::loadState, midi, "Open", "State not loaded"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* dialog = dialogOf (c.command);
        ASSERT_NE (dialog, nullptr);
        chooseFile (*dialog, c.chosen, c.button);
        auto* shown = alertShown();
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getName(), c.title);
        // The alert's screen bounds must fit inside the window's, so it does not sit half above
        // the window around the top bar.
        EXPECT_TRUE (window.getScreenBounds().contains (shown->getScreenBounds()))
            << shown->getScreenBounds().toString() << " in " << window.getScreenBounds().toString();
        close (shown);
    }
    // Closing the replace question leaves the existing file as it was.
    EXPECT_EQ (existing.loadFileAsString(), "older");
}
} // namespace
