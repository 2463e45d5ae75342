// The editor window of the standalone program on the desktop: keyboard focus, keys typed into
// the pattern editor, and pictures of the window at its three sizes.

#include "editor/OstinelEditor.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "processor/OstinelProcessor.h"
#include "PendingXEvents.h"
#include "support/ScopedEnvironment.h"
#include "windows/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace ostinel::test
{
namespace
{
class EditorWindowTest : public ::testing::Test
{
public:
    EditorWindowTest()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<OstinelProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->prepareToPlay (44100.0, 512);
        editor.reset (dynamic_cast<OstinelEditor*> (processor->createEditorIfNeeded()));
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (20, 20);
        window.setVisible (true);
    }

    ~EditorWindowTest() override
    {
        window.clearContentComponent();
        processor->editorBeingDeleted (editor.get());
        editor = nullptr;
        processor->releaseResources();
    }

    void SetUp() override { focusPatternEditor(); }

    void focusPatternEditor()
    {
        // The window has to be mapped before X lets it take the focus. The window's own news that
        // it has the focus must have arrived before a test starts: heard late, it would hand the
        // focus to the window, away from whatever the test gave it to meanwhile.
        for (int attempt = 0; attempt < 200 && ! editor->patternEditor.hasEditorFocus(); ++attempt)
        {
            editor->patternEditor.editor->grabKeyboardFocus();
            deliverPendingXEvents (window);
        }
        ASSERT_TRUE (editor->patternEditor.hasEditorFocus());
    }

    bool press (const juce::KeyPress& key) { return window.getPeer()->handleKeyPress (key); }

    // A click at a point of a control; at its centre when none is given.
    void click (juce::Component& control, std::optional<juce::Point<int>> at = {})
    {
        clickInWindow (*window.getPeer(),
                       window.getLocalPoint (&control, at.value_or (control.getLocalBounds().getCentre())));
    }

    // The Mutate button, away from its menu arrow.
    void clickMutate() { click (editor->mutateButton, juce::Point<int> (20, editor->mutateButton.getHeight() / 2)); }

    // Types the text over a selection of everything, a tick of the pattern editor after each key
    // as a typist's pace gives, then lets the window's tick run.
    void typeOver (const juce::String& text)
    {
        press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        for (const auto c : text)
        {
            // Return would take an offered completion instead of starting a line.
            if (c == '\n' && editor->patternEditor.completion->isVisible())
                press (juce::KeyPress (juce::KeyPress::escapeKey));
            press (juce::KeyPress (c == '\n' ? juce::KeyPress::returnKey : static_cast<int> (c), {}, c));
            editor->patternEditor.timerCallback();
        }
        editor->timerCallback();
    }

    void picture (const juce::String& name)
    {
        editor->timerCallback();
        saveSnapshot (editor->createComponentSnapshot (editor->getLocalBounds()), name);
    }

    // The window with what it put up, where they lie on the screen, on a grey of the desktop.
    juce::Image pictureWith (juce::Component& shown)
    {
        const auto area = editor->getScreenBounds().getUnion (shown.getScreenBounds()).expanded (20);
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::grey);
        for (auto* c : {static_cast<juce::Component*> (editor.get()), &shown})
            g.drawImageAt (c->createComponentSnapshot (c->getLocalBounds()), c->getScreenX() - area.getX(),
                           c->getScreenY() - area.getY());
        return image;
    }

    std::unique_ptr<OstinelProcessor> processor;
    std::unique_ptr<OstinelEditor> editor;
    juce::DocumentWindow window{"Ostinel", Palette::background, 0};
};

TEST_F (EditorWindowTest, TypedKeysReachTheProcessorAndAnErrorShowsInTheStatusLine)
{
    typeOver ("c3 e3 [g3");
    EXPECT_EQ (processor->getPattern(), "c3 e3 [g3");
    EXPECT_TRUE (editor->statusLabel.getText().isNotEmpty());
    EXPECT_EQ (editor->statusLabel.getText(), processor->compileSnapshot().errorMessage);
    picture ("standalone-1240x640-error");

    typeOver ("// riff\nc3 e3 [g3 c4]");
    // Return starts a line as the pattern editor's document does, with a carriage return.
    EXPECT_EQ (processor->getPattern(), "// riff\r\nc3 e3 [g3 c4]");
    EXPECT_EQ (processor->compileSnapshot().errorPosition, -1);
}

TEST_F (EditorWindowTest, TextChangedByTheProcessorWaitsUntilTheFocusLeavesThePatternEditor)
{
    typeOver ("c3 d3 e3 g3");
    ASSERT_TRUE (processor->mutate (9));
    editor->timerCallback();
    EXPECT_EQ (editor->patternEditor.getText(), "c3 d3 e3 g3");
    EXPECT_NE (editor->seenTextVersion, processor->textVersion);

    // Escape in the pattern editor closes its completion list, then gives its focus away.
    for (int i = 0; i < 2 && editor->patternEditor.hasEditorFocus(); ++i)
        press (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_FALSE (editor->patternEditor.hasEditorFocus());
    editor->timerCallback();
    EXPECT_EQ (editor->patternEditor.getText(), processor->getPattern());
    EXPECT_EQ (editor->seenTextVersion, processor->textVersion);
}

// Typed as a user types it, with the list the editor window offers: Return after e3'm starts
// the next line and keeps the minor chord.
TEST_F (EditorWindowTest, ReturnAfterACompleteWordStartsTheNextLine)
{
    press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    for (const auto& key : {juce::KeyPress ('e', {}, 'e'), juce::KeyPress ('3', {}, '3'),
                            juce::KeyPress ('\'', {}, '\''), juce::KeyPress ('m', {}, 'm')})
    {
        press (key);
        editor->patternEditor.timerCallback();
    }
    ASSERT_TRUE (editor->patternEditor.completion->isVisible()) << "e3'maj and the rest are offered";
    press (juce::KeyPress (juce::KeyPress::returnKey));
    press (juce::KeyPress ('g', {}, 'g'));
    press (juce::KeyPress ('3', {}, '3'));
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), juce::String ("e3'm\r\ng3"));
    EXPECT_EQ (processor->compileSnapshot().errorPosition, -1);
}

// Ctrl+Z steps back a Mutate whichever control was clicked last: the Mutate button, which keeps
// the focus, or a knob, which leaves it to the window.
TEST_F (EditorWindowTest, CtrlZUndoesAfterAClickOnAnyControl)
{
    processor->setMutateIntent (9); // Invert moves every note of the line typed
    for (auto* control : std::initializer_list<juce::Component*>{&editor->mutateButton, &editor->velocityKnob})
    {
        focusPatternEditor();
        typeOver ("c3 d3 e3 g3");
        clickMutate();
        ASSERT_NE (processor->getPattern(), "c3 d3 e3 g3");
        if (control != &editor->mutateButton)
            click (*control, juce::Point<int> (20, control->getHeight() / 2));
        ASSERT_FALSE (editor->patternEditor.hasEditorFocus());

        EXPECT_TRUE (press (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (processor->getPattern(), juce::String ("c3 d3 e3 g3")) << typeid (*control).name();
        EXPECT_EQ (editor->patternEditor.getText(), juce::String ("c3 d3 e3 g3"));
    }
}

// The Undo button clicked right after keys that the pattern editor's tick has not handed over yet:
// it takes the typing back first, then the Mutate, as Ctrl+Z would, and goes dim with nothing left.
TEST_F (EditorWindowTest, TheUndoButtonTakesTheTypingBackBeforeTheMutation)
{
    processor->setMutateIntent (9); // Invert moves every note of the line typed
    typeOver ("c3 d3 e3 g3");
    clickMutate();
    const auto mutated = processor->getPattern();
    ASSERT_NE (mutated, "c3 d3 e3 g3");

    focusPatternEditor();
    press (juce::KeyPress (juce::KeyPress::endKey, juce::ModifierKeys::ctrlModifier, 0));
    for (const auto c : juce::String (" // my note after the mutation"))
        press (juce::KeyPress (c, {}, c));
    editor->timerCallback();
    ASSERT_EQ (processor->getPattern(), mutated) << "the keys wait for the pattern editor's tick";

    click (editor->undoButton);
    EXPECT_EQ (editor->patternEditor.getText(), mutated);
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), mutated);

    editor->timerCallback();
    click (editor->undoButton);
    EXPECT_EQ (editor->patternEditor.getText(), juce::String ("c3 d3 e3 g3"));
    EXPECT_EQ (processor->getPattern(), juce::String ("c3 d3 e3 g3"));
    editor->patternEditor.timerCallback();
    editor->timerCallback();
    EXPECT_EQ (processor->getPattern(), juce::String ("c3 d3 e3 g3"));
    EXPECT_FALSE (editor->undoButton.isEnabled());
}

// Typing alone lights the Undo button, and its clicks take the typing back until it goes dim.
TEST_F (EditorWindowTest, TypingAloneLightsTheUndoButton)
{
    const auto initial = processor->getPattern();
    const auto arrowColour = [this]
    {
        // The arc passes straight below the button's centre.
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto centre =
            editor->getLocalPoint (&editor->undoButton, editor->undoButton.getLocalBounds().getCentre());
        return picture.getPixelAt (centre.x, centre.y + 6);
    };

    typeOver ("c3 e3 g3");
    ASSERT_TRUE (editor->undoButton.isEnabled());
    picture ("standalone-1240x640-undo-lit-after-typing");
    EXPECT_TRUE (coloursNear (arrowColour(), Palette::ink, 40));

    for (int clicks = 0; clicks < 8 && editor->undoButton.isEnabled(); ++clicks)
    {
        click (editor->undoButton);
        editor->patternEditor.timerCallback();
        editor->timerCallback();
    }
    EXPECT_FALSE (editor->undoButton.isEnabled());
    EXPECT_EQ (editor->patternEditor.getText(), initial);
    EXPECT_EQ (processor->getPattern(), initial);
    // The code editor redraws its lines from the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    picture ("standalone-1240x640-undo-dimmed-after-typing-undone");
    EXPECT_TRUE (coloursNear (arrowColour(), Palette::muted, 40));
}

// At the window's first size the eight rows offered for c are more than the pattern editor holds:
// the list keeps within it, crash included through scrolling.
TEST_F (EditorWindowTest, TheCompletionListKeepsWithinThePatternEditorAtTheFirstSize)
{
    typeOver ("c");
    auto& popup = *editor->patternEditor.completion;
    ASSERT_TRUE (popup.isVisible());
    ASSERT_EQ (popup.rows.size(), 8u);
    EXPECT_LE (popup.getBottom(), editor->patternEditor.getHeight());
    picture ("standalone-1240x640-completion");
    for (int row = 1; row < 8; ++row)
        press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (popup.rows[static_cast<size_t> (popup.firstShown + popup.shownRows() - 1)].word, "crash");
    picture ("standalone-1240x640-completion-scrolled");
}

// Inside a call both popups show: the list and the call's help lie apart, inside the pattern
// editor and off the line being typed, wherever that line is, at the first and the smallest size.
TEST_F (EditorWindowTest, TheCompletionListAndTheCallHelpNeverCoverEachOther)
{
    const juce::String longLine = "ply(2, " + juce::String::repeatedString ("bd sn hh ", 7) + "s";
    const struct
    {
        const char* where;
        juce::String text;
    } cases[] = {
        {"top", "every(2, rev, s"},
        {"top-change", "every(2, r"},
        {"second", "bd sn\nply(2, s"},
        {"third", "bd\nbd\nply(2, s"},
        {"bottom", "bd\nbd\nbd\nbd\nbd\nply(2, s"},
        {"right", longLine},
        {"bottom-right", "bd\nbd\nbd\nbd\nbd\n" + longLine},
    };

    auto& patternEditor = editor->patternEditor;
    for (const auto& size : {juce::Point<int> (1240, 640), juce::Point<int> (1140, 580)})
    {
        editor->setSize (size.x, size.y);
        for (const auto& c : cases)
        {
            const auto name = juce::String (size.x) + "x" + juce::String (size.y) + "-" + c.where;
            SCOPED_TRACE (name);
            typeOver (c.text);
            const auto& list = *patternEditor.completion;
            const auto& help = *patternEditor.signature;
            ASSERT_TRUE (list.isVisible());
            ASSERT_TRUE (help.isVisible());

            const auto line = patternEditor.editor->getCharacterBounds (patternEditor.editor->getCaretPos())
                                  .translated (patternEditor.editor->getX(), patternEditor.editor->getY());
            const auto inside = patternEditor.getLocalBounds();
            EXPECT_FALSE (list.getBounds().intersects (help.getBounds()))
                << list.getBounds().toString() << " and " << help.getBounds().toString();
            EXPECT_TRUE (inside.contains (list.getBounds())) << list.getBounds().toString();
            EXPECT_TRUE (inside.contains (help.getBounds())) << help.getBounds().toString();
            EXPECT_FALSE (list.getBounds().intersects (line)) << line.toString();
            EXPECT_FALSE (help.getBounds().intersects (line)) << line.toString();
            EXPECT_GE (list.shownRows(), 1);
            EXPECT_EQ (list.getHeight(), list.shownRows() * PatternEditor::Completion::rowHeight);
            picture ("standalone-" + name + "-list-and-call-help");
        }
    }
}

TEST_F (EditorWindowTest, EscapeClosesThePresetBrowserThatTookTheFocus)
{
    editor->presetsButton.onClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (editor->patternEditor.hasEditorFocus());
    picture ("standalone-1240x640-presets");

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->presetBrowser.isVisible());
}

TEST_F (EditorWindowTest, AChainLoadedWhileTheUserTypesOneIsShownOnceTheFocusLeavesTheField)
{
    juce::MemoryBlock loaded;
    {
        OstinelProcessor other;
        other.setChainText ("3 1");
        other.getStateInformation (loaded);
    }

    editor->chainField.grabKeyboardFocus();
    deliverPendingXEvents (window);
    ASSERT_TRUE (editor->chainField.hasKeyboardFocus (true));
    for (const auto c : juce::String ("1 2"))
        press (juce::KeyPress (c, {}, c));
    // The field hands its text on from the message loop.
    for (int round = 0; round < 100 && processor->chainText() != "1 2"; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_EQ (processor->chainText(), "1 2");

    processor->setStateInformation (loaded.getData(), static_cast<int> (loaded.getSize()));
    editor->timerCallback();
    EXPECT_EQ (editor->chainField.getText(), "1 2") << "what the user types stays while they type";

    focusPatternEditor();
    editor->timerCallback();
    EXPECT_EQ (editor->chainField.getText(), "3 1");
}

// The questions and messages the window puts up lie inside it, the clip handle's too, which sits
// at the window's right edge.
TEST_F (EditorWindowTest, QuestionsAndMessagesLieInsideTheWindow)
{
    const ScratchFolder home ("HOME", "ostinel-home");
    const auto desktop = home.folder.getChildFile ("Desktop");
    desktop.createDirectory();
    const auto existing = desktop.getChildFile ("Ostinel pattern.mid");
    existing.replaceWithText ("older");
    const auto aFile = home.folder.getChildFile ("notes.txt");
    aFile.replaceWithText ("a file where a folder would go");

    const auto saveClipAs = [this] (const juce::File& file)
    {
        auto& handle = editor->clipHandle;
        clickInWindow (*window.getPeer(), window.getLocalPoint (&handle, handle.getLocalBounds().getCentre()));
        deliverMessagesUntil ([] { return topModal<juce::FileChooserDialogBox>() != nullptr; });
        return questionAfterSaving (topModal<juce::FileChooserDialogBox>(), file);
    };
    const auto namePreset = [this] (const juce::String& name) -> juce::AlertWindow*
    {
        editor->promptSavePreset();
        auto* dialog = alertShown();
        if (dialog == nullptr || name.isEmpty())
            return dialog;
        dialog->getTextEditor ("name")->setText (name);
        answer (*dialog, "Save");
        return alertShown();
    };
    const struct
    {
        const char* what;
        std::function<juce::AlertWindow*()> open;
        const char* title;
        const char* button;
    } cases[] = {
        {"clip-replace-question", [&] { return saveClipAs (existing); }, "File already exists", "Cancel"},
        {"clip-not-saved", [&] { return saveClipAs (aFile.getChildFile ("mine.mid")); }, "MIDI clip not saved", "OK"},
        {"save-preset", [&] { return namePreset ({}); }, "Save preset", "Cancel"},
        // No file can be named after these characters alone.
        {"preset-not-saved", [&] { return namePreset ("<>"); }, "Preset not saved", "OK"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* shown = c.open();
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getName(), c.title);
        saveSnapshot (pictureWith (*shown), juce::String ("window-") + c.what);
        EXPECT_TRUE (editor->getScreenBounds().contains (shown->getScreenBounds()))
            << shown->getScreenBounds().toString() << " in " << editor->getScreenBounds().toString();
        answer (*shown, c.button);
        EXPECT_TRUE (noModalLeft());
    }
    EXPECT_EQ (existing.loadFileAsString(), "older");
}

TEST_F (EditorWindowTest, TheMutateMenuDrawsWithTheWindowsLook)
{
    editor->mutateButton.onMenu();
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int round = 0; round < 200 && modal.getNumModalComponents() == 0; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    auto* menu = modal.getModalComponent (0);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (&menu->getLookAndFeel(), &editor->lookAndFeel);

    const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
    saveSnapshot (image, "mutate-menu");
    EXPECT_TRUE (coloursNear (image.getPixelAt (4, image.getHeight() / 2), Palette::field));
    int stock = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            stock += coloursNear (image.getPixelAt (x, y), juce::Colour (0xff323e44), 2) ? 1 : 0;
    EXPECT_EQ (stock, 0) << "none of the stock menu background";
    // Outside the rounded box, on a desktop without a compositor (as here) where the menu
    // cannot be see-through.
    ASSERT_FALSE (juce::Desktop::canUseSemiTransparentWindows());
    const auto right = image.getWidth() - 1, bottom = image.getHeight() - 1;
    for (const auto corner : {juce::Point<int>(), juce::Point<int> (right, 0), juce::Point<int> (0, bottom),
                              juce::Point<int> (right, bottom)})
        EXPECT_TRUE (coloursNear (image.getPixelAt (corner.x, corner.y), Palette::background)) << corner.toString();

    juce::Component::SafePointer<juce::Component> shown (menu);
    juce::PopupMenu::dismissAllActiveMenus();
    for (int round = 0; round < 200 && shown != nullptr; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (shown, nullptr) << "the menu is gone";
}

TEST_F (EditorWindowTest, PicturesAtEverySize)
{
    typeOver ("chords = 1'm7 4'7\n0 2 [4 2] ~ c3'maj7");
    picture ("standalone-1240x640");

    editor->showNotation (true);
    picture ("standalone-1240x640-notation");
    editor->showNotation (false);

    processor->parameters.getParameter ("trigger")->setValueNotifyingHost (1.0f);
    editor->setSize (1140, 580);
    picture ("standalone-1140x580-keyboard");
    EXPECT_TRUE (editor->keyboard.isVisible());

    editor->setSize (2200, 1500);
    picture ("standalone-2200x1500-keyboard");
}
} // namespace
} // namespace ostinel::test
