/*
 * Drives the editor's commands and checks what reaches the processor and the screen. Typing sits
 * in the pattern editor until its `timerCallback` hands it over. The window's own `timerCallback`
 * reloads the text whenever `processor->textVersion` differs from `seenTextVersion`, and it also
 * sets whether Undo is lit. Undo and Ctrl+Z share one history. The text editor's own steps are
 * taken first, then the processor's `undoHistory`. Further tests cover mutation kinds, slots and
 * the chain field, panel examples and presets, verbs that wrap the last line, MIDI drops and the
 * clip handle. Many tests tick the two timers by hand to set the order of events exactly.
 */
#include "EditorFixture.h"

#include "editor/Palette.h"
#include "editor/WidgetTesting.h"
#include "language/EventList.h"
#include "language/FunctionWords.h"
#include "processor/PresetStore.h"

namespace
{
using namespace ostinel::test;

// Built from explicit UTF-8 bytes so the comparison matches the hint's separator byte for byte.
// Verb previews put it between the description and the wrapped line.
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

class EditorCommandsTest : public EditorFixture
{
protected:
    // Milliseconds until the current hint runs out; negative once it has. Tests bound it in
    // windows such as 2000–2400 to allow for time spent since it was set.
    int64_t hintLeft() const { return editor->hintExpiry - juce::Time::currentTimeMillis(); }

    // Ctrl+Z in the pattern editor (Cmd+Z where Command is the key).
    bool pressUndoKeys()
    {
        // Returns whether the code editor consumed the key. JUCE's command modifier maps to Ctrl
        // or Cmd depending on the platform.
        return editor->patternEditor.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    }

    // Keys typed at the caret, as the code editor inserts them; the tick hands them over.
    void typeAtCaret (const juce::String& text)
    {
        editor->patternEditor.editor->insertTextAtCaret (text);
        // Closes the document's transaction, so each call becomes its own Ctrl+Z step. Without it,
        // " a3" and " b3" would merge into one step and the test at 492–495 would fail.
        editor->patternEditor.document.newTransaction();
    }

    // A click on the Undo button, which takes one only while the window's last tick lit it.
    void clickUndo()
    {
        // `onClick` can be called on a dimmed button, so this assert stands in for the click a
        // real user could not make.
        ASSERT_TRUE (editor->undoButton.isEnabled()) << "a dimmed button takes no click";
        editor->undoButton.onClick();
    }

    // A MIDI file of one track holding the given notes, one a quarter note, at 960 ticks a beat.
    juce::File writeMidiFile (const juce::String& name, std::initializer_list<int> notes)
    {
        juce::MidiMessageSequence track;
        double tick = 0.0;
        for (const int note : notes)
        {
            // Each note sounds for 480 ticks, half a beat, and the next starts 960 ticks later:
            // {60, 62} gives 60 over 0–480 and 62 over 960–1440.
            track.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f).withTimeStamp (tick));
            track.addEvent (juce::MidiMessage::noteOff (1, note).withTimeStamp (tick + 480.0));
            tick += 960.0;
        }
        // Links each note-off to its note-on, so the written file carries proper note lengths.
        track.updateMatchedPairs();
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (960);
        midi.addTrack (track);

        const auto file = userData.folder.getChildFile (name);
        // JUCE's `FileOutputStream` appends to an existing file, so an old file of the same name
        // must go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        midi.writeTo (out);
        return file;
    }
};

TEST_F (EditorCommandsTest, TypingReachesTheProcessorWithItsNamesAndRelaysTheWindow)
{
    type ("riff = c3 d3\nriff riff");
    // `type` reaches the processor verbatim, and the window's version must catch up with it in the
    // same call.
    EXPECT_EQ (processor->getPattern(), "riff = c3 d3\nriff riff");
    EXPECT_EQ (editor->seenTextVersion, processor->textVersion);
    EXPECT_EQ (editor->patternEditor.tokeniser.definedNames, std::vector<std::string>{"riff"});
    EXPECT_TRUE (processor->undoHistory.isEmpty()) << "typing is not an undo step";

    type ("x\nx\nx\nx\nx\nx\nx");
    // 26 pixels a line plus one more line: seven lines give 208.
    EXPECT_EQ (editor->patternEditor.getHeight(), 26 * 7 + 26);
}

// Keys typed less than a tick before the window closes, or before the program saves as it quits,
// are handed to the processor then and kept.
TEST_F (EditorCommandsTest, TheLastKeysBeforeTheWindowClosesOrASaveAreKept)
{
    type ("c3 d3 e3");
    typeAtCaret (" f3");
    // An explicit hand-over, as a save triggers, must not wait for the tick.
    editor->handOverTyping();
    EXPECT_EQ (processor->getPattern(), editor->patternEditor.getText());

    typeAtCaret (" g3");
    const auto typed = editor->patternEditor.getText();
    // Closing must hand over the last keys without any tick running.
    close();
    EXPECT_EQ (processor->getPattern(), typed);
}

TEST_F (EditorCommandsTest, TextTypedForASlotTheChainHasLeftStaysInThatSlot)
{
    type ("// one\nc3 e3");
    processor->stateProperties.setProperty ("slot1", "// two\ng3", nullptr);
    // The chain moves on while the user is still typing in slot 1's text.
    processor->selectSlot (1, false);
    type ("// one\nc3 e3 g3");

    // The typing belongs to the slot whose text was on screen, so it lands in slot 0 and leaves
    // slot 1 alone.
    EXPECT_EQ (processor->slotText (0), "// one\nc3 e3 g3");
    EXPECT_EQ (processor->getPattern(), "// two\ng3");
    EXPECT_NE (editor->seenTextVersion, processor->textVersion);

    // Only the window's tick notices the version change and loads slot 1's text and number.
    editor->timerCallback();
    EXPECT_EQ (editor->patternEditor.getText(), "// two\ng3");
    EXPECT_EQ (editor->shownSlot, 1);
}

TEST_F (EditorCommandsTest, UndoStepsBackThroughThreeMutationsOneAClick)
{
    type ("c3 d3 e3 g3 a3 c4");
    juce::StringArray texts{processor->getPattern()};
    for (int i = 0; i < 3; ++i)
    {
        // Kinds 8, 9 and 10 each record one undo entry, and the window shows the result and
        // flashes at once.
        editor->mutateWith (8 + i);
        texts.add (processor->getPattern());
        EXPECT_EQ (editor->flash, 1.0f);
        EXPECT_EQ (editor->patternEditor.getText(), processor->getPattern());
    }
    ASSERT_EQ (processor->undoHistory.size(), 3u);

    for (int i = 2; i >= 0; --i)
    {
        const auto version = processor->textVersion.load();
        editor->undoButton.onClick();
        EXPECT_EQ (processor->getPattern(), texts[i]);
        EXPECT_EQ (editor->patternEditor.getText(), texts[i]);
        // Each click raises the text version by exactly one, so the window reloads once per step.
        EXPECT_EQ (processor->textVersion, version + 1);
    }
    // With the history empty, a further click leaves the first text in place.
    editor->undoButton.onClick();
    EXPECT_EQ (processor->getPattern(), texts[0]);
}

// One history: Ctrl+Z steps back through the typing since the text last changed as a command,
// then through the steps the Undo button takes, and never brings back one the button took away.
TEST_F (EditorCommandsTest, CtrlZUndoesTypingThenWhatTheUndoButtonUndoes)
{
    type ("c3 d3 e3 g3");
    editor->mutateWith (10);
    const auto mutated = processor->getPattern();
    editor->mutateWith (11);
    const auto mutatedTwice = processor->getPattern();
    ASSERT_EQ (processor->undoHistory.size(), 2u);

    // The button takes the second mutation back; Ctrl+Z must then step from that text, not from
    // the one the button removed.
    editor->undoButton.onClick();
    ASSERT_EQ (editor->patternEditor.getText(), mutated);
    EXPECT_TRUE (pressUndoKeys());
    EXPECT_EQ (editor->patternEditor.getText(), "c3 d3 e3 g3") << "not the text the button took away";
    EXPECT_EQ (processor->getPattern(), "c3 d3 e3 g3");
    EXPECT_TRUE (processor->undoHistory.isEmpty());

    // Redo has nothing to bring back either, and Ctrl+Z with nothing left changes nothing.
    editor->patternEditor.editor->keyPressed (
        juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));
    // Ctrl+Z still reports the key as handled with nothing left; the tick must not bring any older
    // text back.
    EXPECT_TRUE (pressUndoKeys());
    editor->patternEditor.timerCallback();
    EXPECT_EQ (editor->patternEditor.getText(), "c3 d3 e3 g3");
    EXPECT_EQ (processor->getPattern(), "c3 d3 e3 g3");
    EXPECT_NE (editor->patternEditor.getText(), mutatedTwice);

    // Typing after a command is stepped back first, in the text editor's own steps, and the
    // command after it.
    editor->mutateWith (10);
    const auto afterMutate = processor->getPattern();
    editor->patternEditor.editor->moveCaretToEnd (false);
    typeAtCaret (" a3");
    typeAtCaret (" b3");
    editor->patternEditor.timerCallback();
    ASSERT_EQ (processor->getPattern(), afterMutate + " a3 b3");

    // Steps undo the typing piece by piece, then the mutation, and only the tick at 498 passes the
    // result on.
    EXPECT_TRUE (pressUndoKeys());
    EXPECT_EQ (editor->patternEditor.getText(), afterMutate + " a3");
    EXPECT_TRUE (pressUndoKeys());
    EXPECT_EQ (editor->patternEditor.getText(), afterMutate);
    EXPECT_TRUE (pressUndoKeys());
    EXPECT_EQ (editor->patternEditor.getText(), "c3 d3 e3 g3");
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), "c3 d3 e3 g3");
}

// Ctrl+Z pressed before the tick has handed the last keys over: the processor's step back starts
// from the text on screen, so nothing the user undid comes back with the processor's copy.
TEST_F (EditorCommandsTest, CtrlZBeforeTheTickStepsBackFromTheTextOnScreen)
{
    // The fixture's starting text, which the last Ctrl+Z must reach.
    const auto initial = processor->getPattern();
    type ("bd sn");
    editor->patternEditor.editor->moveCaretToEnd (false);
    typeAtCaret (" hh");
    editor->patternEditor.timerCallback();
    ASSERT_EQ (processor->getPattern(), "bd sn hh");

    // Three presses: " hh", then "bd sn", which reaches the processor only at the tick.
    EXPECT_TRUE (pressUndoKeys()); // " hh"
    EXPECT_TRUE (pressUndoKeys()); // "bd sn": the text is the first one again, not handed over yet
    EXPECT_TRUE (pressUndoKeys()); // nothing left to undo here, and nothing in the processor's history
    EXPECT_EQ (editor->patternEditor.getText(), initial);
    EXPECT_EQ (processor->getPattern(), initial);
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), initial);
    EXPECT_TRUE (processor->undoHistory.isEmpty());
}

TEST_F (EditorCommandsTest, AnExampleIsSteppedBackByCtrlZLikeTyping)
{
    type ("c3 e3 g3");
    // An example is put in as an edit of the text, not as a recorded change, so Ctrl+Z takes it
    // like typing.
    editor->notationPanel.onUseExample ("x ~ x ~");
    editor->patternEditor.timerCallback();
    ASSERT_EQ (processor->getPattern(), "x ~ x ~");

    EXPECT_TRUE (pressUndoKeys());
    editor->patternEditor.timerCallback();
    EXPECT_EQ (editor->patternEditor.getText(), "c3 e3 g3");
    EXPECT_EQ (processor->getPattern(), "c3 e3 g3");
    EXPECT_TRUE (processor->undoHistory.isEmpty());
}

// What the user does between two steps back, each leaving a text on screen.
struct SessionStep
{
    // Each kind changes the text on screen differently, and `text` carries the typed text, the
    // example or the verb name.
    enum Kind
    {
        typing,  // text typed at the end
        mutate,  // Invert, which moves every note, a tick after the last key
        example, // the notation panel's example text
        verb     // the verb's name
    } kind;
    const char* text = "";
};

struct UndoCase
{
    // Each `back` entry indexes `shown`. "typing, a mutation, typing" leaves texts 0–3, and back
    // {2, 1} takes the last typing off, then the mutation. The " a3" typed before it stays.
    const char* what;
    std::vector<SessionStep> session;
    // The texts each step back shows, by the step that left them (0: the text loaded before the
    // session). Typing before a recorded change goes back with it, as Ctrl+Z takes it.
    std::vector<size_t> back;
};

// How each step back is taken: always the button, always Ctrl+Z, or alternating, the button first.
enum class StepBack
{
    button,
    keys,
    inTurn
};

// The Undo button steps back as Ctrl+Z does: what was typed or put in since the last recorded
// change goes back first, in the pattern editor's own steps, then the processor's changes. Each
// step back reaches the processor at the next tick, and a text it reloads is no typing of its own.
TEST_F (EditorCommandsTest, TheUndoButtonStepsBackAsCtrlZDoes)
{
    using S = SessionStep;
    const UndoCase cases[] = {
        {"a mutation, then typing", {{S::mutate}, {S::typing, " // my note after the mutation"}}, {1, 0}},
        {"a panel example", {{S::example, "x ~ x ~"}}, {0}},
        {"a verb", {{S::verb, "rev"}}, {0}},
        {"typing only", {{S::typing, " a3"}, {S::typing, " b3"}}, {1, 0}},
        {"typing, a mutation, typing", {{S::typing, " a3"}, {S::mutate}, {S::typing, " // note"}}, {2, 1}},
        {"a session",
         {{S::mutate}, {S::typing, " b3"}, {S::verb, "rev"}, {S::example, "x ~ x ~"}, {S::typing, "\n// my note"}},
         {4, 3, 2, 1, 0}},
    };
    // Six sessions, each with and without a hand-over, in three ways: 36 runs, each in a newly
    // opened standalone window.
    for (const auto& c : cases)
        for (const bool handedOver : {true, false})
            for (const auto way : {StepBack::button, StepBack::keys, StepBack::inTurn})
            {
                const auto where = juce::String (c.what) + (handedOver ? ", handed over" : ", at once") +
                                   (way == StepBack::button ? ", the button"
                                    : way == StepBack::keys ? ", Ctrl+Z"
                                                            : ", in turn");
                SCOPED_TRACE (where.toStdString());
                open (Mode::standalone);
                processor->setPattern ("c3 d3 e3 g3");
                editor->refreshFromProcessor();

                juce::StringArray shown{editor->patternEditor.getText()};
                for (const auto& step : c.session)
                {
                    switch (step.kind)
                    {
                        case SessionStep::typing:
                            editor->patternEditor.editor->moveCaretToEnd (false);
                            typeAtCaret (step.text);
                            break;
                        case SessionStep::mutate:
                            // Hands typing over first, so the mutation sees a tick after the last
                            // key, as a user's would.
                            editor->patternEditor.timerCallback();
                            editor->mutateWith (9);
                            break;
                        case SessionStep::example:
                            editor->notationPanel.onUseExample (step.text);
                            break;
                        case SessionStep::verb:
                            editor->applyVerb (step.text);
                            break;
                    }
                    // Each session step must change the text, so the indices in `back` name
                    // distinct texts.
                    ASSERT_NE (editor->patternEditor.getText(), shown[shown.size() - 1]);
                    shown.add (editor->patternEditor.getText());
                }
                // Without this tick the typing is still only on screen when the first step back
                // comes.
                if (handedOver)
                    editor->patternEditor.timerCallback();
                // The window's tick sets Undo's lit state, which `clickUndo` requires.
                editor->timerCallback();

                for (size_t i = 0; i < c.back.size(); ++i)
                {
                    const auto& expected = shown[static_cast<int> (c.back[i])];
                    // In turn, even steps use the button and odd steps Ctrl+Z.
                    if (way == StepBack::keys || (way == StepBack::inTurn && i % 2 == 1))
                        EXPECT_TRUE (pressUndoKeys());
                    else
                        clickUndo();
                    EXPECT_EQ (editor->patternEditor.getText(), expected) << "step back " << i + 1;
                    editor->patternEditor.timerCallback();
                    EXPECT_EQ (processor->getPattern(), expected) << "step back " << i + 1;
                    editor->timerCallback();
                    EXPECT_EQ (editor->patternEditor.getText(), expected) << "step back " << i + 1;
                    // The button stays lit only while a further step remains.
                    EXPECT_EQ (editor->undoButton.isEnabled(), i + 1 < c.back.size()) << "step back " << i + 1;
                }

                // Nothing is left to step back, and nothing was recorded twice.
                EXPECT_TRUE (processor->undoHistory.isEmpty());
                const auto last = editor->patternEditor.getText();
                // Both ways with nothing left must change nothing, proving no change was recorded
                // twice.
                editor->undoButton.onClick();
                EXPECT_TRUE (pressUndoKeys());
                editor->patternEditor.timerCallback();
                EXPECT_EQ (editor->patternEditor.getText(), last);
                EXPECT_EQ (processor->getPattern(), last);
            }
}

TEST_F (EditorCommandsTest, AChosenKindIsKeptAndSaysWhenItFindsNothingToChange)
{
    type ("bd ~ sn ~");
    const auto invert = 9;
    // Menu ids are the kind plus one, since 0 means a dismissed menu: id 10 selects Invert, kind
    // 9.
    editor->chooseKind (invert + 1);

    // Choosing a kind keeps it but does not run it here, even when it has nothing to change in an
    // unpitched line.
    EXPECT_EQ (processor->mutateIntent(), invert);
    EXPECT_EQ (editor->mutateButton.getButtonText(), "Invert");
    EXPECT_EQ (editor->mutateButton.getTooltip(), "Invert: pressing Mutate does this until you pick another kind");
    EXPECT_EQ (editor->hint, "Invert moves notes: this line has none. Type a note like c3, or a degree like 0 2 4");
    EXPECT_GT (hintLeft(), 2000);
    EXPECT_LE (hintLeft(), 2400);
    EXPECT_EQ (processor->getPattern(), "bd ~ sn ~");
    EXPECT_TRUE (processor->undoHistory.isEmpty());

    editor->hint = {};
    // The Mutate button repeats the kept kind, and with it the same hint.
    editor->mutateButton.onClick();
    EXPECT_EQ (editor->hint, "Invert moves notes: this line has none. Type a note like c3, or a degree like 0 2 4");

    type ("~");
    // Kind 1 is Push, menu id 2.
    editor->mutateWith (1);
    EXPECT_EQ (editor->hint, "Push: nothing fits this pattern");

    editor->chooseKind (0);
    EXPECT_EQ (processor->mutateIntent(), invert) << "a dismissed menu changes nothing";

    // Id 1, Surprise me, clears the kept kind back to 0 and restores the plain caption and
    // tooltip.
    editor->chooseKind (1);
    EXPECT_EQ (processor->mutateIntent(), 0);
    EXPECT_EQ (editor->mutateButton.getButtonText(), "Mutate");
    EXPECT_EQ (editor->mutateButton.getTooltip(),
               "Mutate: a musical change. Right-click, or use the arrow, to pick a kind and keep it.");
}

TEST_F (EditorCommandsTest, TheKindMenuListsSurpriseThenRhythmThenNotesWithTheChosenOneTicked)
{
    // Kind 12 shows as menu id 13, Sequence, which must carry the tick.
    processor->setMutateIntent (12);
    const auto menu = editor->kindMenu();

    juce::StringArray shown;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            shown.add ("# " + item.text);
        else
        {
            // One string per item, such as "13 Sequence *", so one comparison checks ids, order,
            // texts and ticks.
            shown.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " *" : ""));
            EXPECT_TRUE (item.isEnabled);
        }
    }
    EXPECT_EQ (shown.joinIntoString ("|"), "1 Surprise me|# Rhythm|2 Push|3 Fill|4 Ghost|5 Roll|6 Space|7 Answer|"
                                           "8 Shuffle|# Notes|9 Transpose|10 Invert|11 Retrograde|12 Turn|"
                                           "13 Sequence *|14 Smooth|15 Ornament|16 Harmonise");
}

TEST_F (EditorCommandsTest, ASlotClickSwitchesWithAHintAndTheCurrentSlotDoesNothing)
{
    type ("x x");
    // Slot numbers start at 0 in code and at 1 in hints: slot 2 is "Slot 3".
    editor->selectSlot (2);
    EXPECT_EQ (processor->currentSlot(), 2);
    EXPECT_EQ (editor->patternEditor.getText(), "");
    EXPECT_EQ (editor->flash, 1.0f);
    EXPECT_EQ (editor->hint, "Slot 3: empty. Type a line; a // comment on a line of its own names it");
    EXPECT_GT (hintLeft(), 1500);
    EXPECT_LE (hintLeft(), 1800);
    // The slot left behind is recorded with its text, so undo can return to it.
    EXPECT_EQ (processor->undoHistory.entries().back().slot, 0);
    EXPECT_EQ (processor->slotText (0), "x x");

    editor->flash = 0.0f;
    editor->hint = {};
    // A click on the slot already playing must neither flash nor hint.
    editor->slotStrip.onSlotClicked (2);
    EXPECT_EQ (editor->flash, 0.0f);
    EXPECT_EQ (editor->hint, "");

    // A first line that is a // comment names the slot, and the name becomes the hint.
    processor->stateProperties.setProperty ("slot4", "// bass line\nc2 ~ c2", nullptr);
    editor->slotStrip.onSlotClicked (4);
    EXPECT_EQ (editor->hint, "bass line");
    EXPECT_TRUE (editor->slotStrip.isFilled (4));
    EXPECT_EQ (editor->slotStrip.slotName (4), "bass line");
    EXPECT_EQ (editor->slotStrip.currentSlot(), 4);
}

TEST_F (EditorCommandsTest, UndoAfterASlotClickShowsTheSlotLeftWithItsTextAndLightsIt)
{
    processor->stateProperties.setProperty ("slot2", "// lead\n7 6 5 4", nullptr);
    editor->slotStrip.onSlotClicked (3);
    type ("// bass\n0 ~ 0 [-3 -1]");
    editor->slotStrip.onSlotClicked (2);
    ASSERT_EQ (editor->patternEditor.getText(), "// lead\n7 6 5 4");

    // Undo after a slot click returns to slot 3 and its typed text, and the window's version
    // matches at once.
    editor->undoButton.onClick();
    EXPECT_EQ (editor->shownSlot, 3);
    EXPECT_EQ (editor->patternEditor.getText(), "// bass\n0 ~ 0 [-3 -1]");
    EXPECT_EQ (editor->seenTextVersion, processor->textVersion);
    EXPECT_EQ (editor->slotStrip.slotName (2), "lead");
    EXPECT_EQ (editor->slotStrip.slotName (3), "bass");

    editor->timerCallback();
    const auto strip = render (editor->slotStrip);
    saveSnapshot (strip, "slot-strip-after-undo");
    const auto lit = over (Palette::amber.withAlpha (static_cast<juce::uint8> (217)), juce::Colours::black);
    // Beside each cell's number, clear of its rounded corners.
    for (int slot = 0; slot < 8; ++slot)
    {
        // Samples a fifth of the way into each eighth of the strip: with a width of 800, slot 3 is
        // read at x = 320.
        const auto x = juce::roundToInt ((slot + 0.2) * strip.getWidth() / 8.0);
        // Only the slot undo returned to may show amber at alpha 217 over black.
        EXPECT_EQ (static_cast<bool> (coloursNear (strip.getPixelAt (x, strip.getHeight() / 2), lit)), slot == 3)
            << "slot " << slot + 1;
    }
}

TEST_F (EditorCommandsTest, TheChainFieldWritesTheChainPropertyOnEveryChange)
{
    for (const juce::String text : {"1", "1 1", "1 1 2 3", ""})
    {
        editor->chainField.setText (text, false);
        // Setting text without notification does not run the callback, so it is called directly,
        // as a keystroke would.
        editor->chainField.onTextChange();
        EXPECT_EQ (processor->stateProperties.getProperty ("chain").toString(), text);
    }

    processor->stateProperties.setProperty ("chain", "2 1", nullptr);
    close();
    // A reopened window must read the chain back from the state.
    openEditor();
    EXPECT_EQ (editor->chainField.getText(), "2 1");
}

TEST_F (EditorCommandsTest, AnExampleReplacesTheTextWithoutAnUndoStepAndClosesTheCard)
{
    editor->showNotation (true);
    ASSERT_TRUE (editor->helpButton.getToggleState());
    // An example is not a recorded change and leaves the window's seen version as it was.
    const auto version = editor->seenTextVersion;

    editor->notationPanel.onUseExample ("A = x ~ x ~\nB = [x x] ~\n<A B>");
    EXPECT_EQ (processor->getPattern(), "A = x ~ x ~\nB = [x x] ~\n<A B>");
    EXPECT_EQ (editor->patternEditor.getText(), processor->getPattern());
    EXPECT_FALSE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->helpButton.getToggleState());
    EXPECT_TRUE (processor->undoHistory.isEmpty());
    EXPECT_EQ (editor->seenTextVersion, version);

    editor->showNotation (true);
    editor->notationPanel.onClose();
    EXPECT_FALSE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->helpButton.getToggleState());
}

TEST_F (EditorCommandsTest, APresetLoadsItsSettingsAndTextWithNoUndoStepAndTheBrowserStaysOpen)
{
    type ("x x");
    // An undo entry from before the preset, which the undo at 813 must reach.
    processor->pushUndo ("earlier");
    editor->presetsButton.onClick();
    ASSERT_TRUE (editor->presetBrowser.isVisible());

    auto preset = factoryPresets().front();
    preset.octave = 5;
    preset.swing = 0.25f;
    preset.driftVary = true;
    // The preset's settings reach the controls together with its text, and the browser stays open
    // for another pick.
    editor->presetBrowser.onLoad (preset);

    EXPECT_EQ (processor->getPattern(), preset.pattern);
    EXPECT_EQ (editor->patternEditor.getText(), preset.pattern);
    EXPECT_EQ (editor->octaveField->getValue(), 5.0f);
    EXPECT_NEAR (editor->swingKnob.getValue(), 0.25, 1e-6);
    EXPECT_EQ (editor->driftToggle.getButtonText(), "Drift  vary");
    EXPECT_TRUE (editor->presetBrowser.isVisible());

    editor->undo();
    EXPECT_EQ (processor->getPattern(), "earlier");
}

TEST_F (EditorCommandsTest, ThePanelsAreNeverShownTogether)
{
    editor->helpButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (editor->notationPanel.isVisible());

    // Opening either panel closes the other and releases the help button.
    editor->presetsButton.onClick();
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->helpButton.getToggleState());

    editor->helpButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->presetBrowser.isVisible());

    editor->showPresets (true);
    editor->presetBrowser.onClose();
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    editor->presetsButton.onClick();
    // A second click on the presets button closes the browser again.
    editor->presetsButton.onClick();
    EXPECT_FALSE (editor->presetBrowser.isVisible());
}

TEST_F (EditorCommandsTest, DimmingChangesOnlyWhenTheAlphaByteChanges)
{
    juce::Label caption;
    auto& repaints = countRepaints (caption);
    // The first dimming leaves the alpha byte as it was and repaints nothing; the call with false
    // moves it to 115 of 255 and repaints once, and repeating it repaints no more.
    editor->setDimmed (caption, true);
    EXPECT_EQ (repaints.count, 0);
    editor->setDimmed (caption, false);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (juce::roundToInt (caption.getAlpha() * 255.0f), 115);
    editor->setDimmed (caption, false);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_TRUE (caption.isEnabled());
}

struct WrapCase
{
    const char* text;
    const char* verb;
    // `error` is empty when the wrap succeeds.
    const char* program; // "" when the wrap fails
    const char* error;
};

TEST_F (EditorCommandsTest, AVerbWrapsTheLastPatternLineAndMustStillCompile)
{
    // Definition and comment lines are skipped to find the last pattern line. Each verb supplies
    // its own default arguments, and a trailing comment or blank lines stay after the call. CRLF
    // line ends come back as "\n": "x x\r\n  c3 e3  \r\n" with off gives "x x\noff(0.125, c3
    // e3)\n".
    const WrapCase cases[] = {
        {"", "rev", "", "needs a pattern to wrap: type a line first"},
        {"// just a comment\nA = x ~", "rev", "", "needs a pattern to wrap: type a line first"},
        {"riff = c3 d3 e3 g3\nriff\n\n  ", "every", "riff = c3 d3 e3 g3\nevery(4, rev, riff)\n\n  ", ""},
        {"x ~ x // four", "rev", "rev(x ~ x) // four", ""},
        {"x ~ x//four\n// a = b", "ply", "ply(2, x ~ x) //four\n// a = b", ""},
        {"x ~ x // a = b", "rev", "rev(x ~ x) // a = b", ""},
        {"a = x // riff\n  // just a comment", "rev", "", "needs a pattern to wrap: type a line first"},
        {"x ~ x [", "rev", "", "would not parse around that line"},
        {"x ~ x", "swing", "swing(0.6, x ~ x)", ""},
        {"x ~ x", "cc", "cc(1, x ~ x)", ""},
        {"x ~ x", "ramp", "ramp(30, 120, x ~ x)", ""},
        {"x ~ x", "accel", "accel(2, x ~ x)", ""},
        {"rev(c3 e3)", "rev", "rev(rev(c3 e3))", ""},
        {"x x\r\n  c3 e3  \r\n", "off", "x x\noff(0.125, c3 e3)\n", ""},
        {"c3 e3", "transpose", "transpose(2, c3 e3)", ""},
        {"c3 e3", "iter", "iter(4, c3 e3)", ""},
        {"c3 e3", "ply", "ply(2, c3 e3)", ""},
        {"c3 e3", "chunk", "chunk(4, rev, c3 e3)", ""},
        {"c3 e3", "channel", "channel(1, c3 e3)", ""},
        {"c3 e3", "palindrome", "palindrome(c3 e3)", ""},
        {"c3 e3", "invert", "invert(c3 e3)", ""},
    };
    for (const auto& c : cases)
    {
        editor->patternEditor.setText (c.text);
        const auto wrap = editor->wrapLastLine (c.verb);
        EXPECT_EQ (wrap.text, c.program) << c.text << " / " << c.verb;
        EXPECT_EQ (wrap.error, c.error) << c.text << " / " << c.verb;
    }
}

// Every word of the bar, clicked or hovered, wraps the code of the last pattern line in a call
// that compiles, and leaves its comment after the call and the lines around it as they were.
TEST_F (EditorCommandsTest, EveryVerbOfTheBarWrapsPlainCommentedAndDefinedLinesIntoACallThatCompiles)
{
    const struct
    {
        const char* before; // the lines above the wrapped one
        const char* code;
        const char* comment; // "" for none
        const char* after;   // the lines below it
    } lines[] = {
        {"", "c3 d3 e3 f3", "", ""},
        {"", "c3 d3 e3 f3", "// slot two", ""},
        {"// slot two\n", "  c3 d3 e3 f3  ", "", "\n"},
        {"a = c3 e3\n", "a a", "", ""},
        {"a = c3 e3 // riff\n", "a ~ a", "//twice", "\n// the end\n"},
    };
    // The bar's verb count is pinned, so every verb added must also pass the checks below.
    ASSERT_EQ (editor->verbBar.verbs.size(), 14);
    for (const auto& verb : editor->verbBar.verbs)
        for (const auto& l : lines)
        {
            const auto comment = juce::String (l.comment);
            // Joins before, code, an optional comment after a space, and after: "a ~ a //twice"
            // within its lines.
            const auto text = l.before + juce::String (l.code) + (comment.isEmpty() ? "" : " " + comment) + l.after;
            const auto context = verb + " on " + text.quoted();
            type (text);

            const auto wrap = editor->wrapLastLine (verb);
            EXPECT_EQ (wrap.error, juce::String()) << context;
            // Cuts at the last ')' so the comment after the call can be compared on its own.
            const auto call = wrap.line.upToLastOccurrenceOf (")", true, false);
            EXPECT_TRUE (call.startsWith (verb + "(")) << context << ": " << wrap.line;
            EXPECT_TRUE (call.endsWith (juce::String (l.code).trim() + ")")) << context << ": " << wrap.line;
            EXPECT_EQ (wrap.line.substring (call.length()), comment.isEmpty() ? "" : " " + comment) << context;
            EXPECT_EQ (wrap.text, l.before + wrap.line + l.after) << context;
            // The wrapped program must compile and produce at least one event when rendered from
            // 0.
            const auto compiled = processor->compileText (wrap.text);
            EXPECT_TRUE (compiled.ok) << context << ": " << compiled.message;
            quillmere::EventList events (64);
            compiled.pattern.render (0, events);
            EXPECT_GT (events.offered(), 0u) << context << " makes no event";

            // A preview changes only the hint, cut to the first 72 characters of the wrapped line.
            editor->previewVerb (verb);
            EXPECT_TRUE (editor->hint.endsWith (separator + wrap.line.substring (0, 72)))
                << context << ": " << editor->hint;
            EXPECT_EQ (processor->getPattern(), text) << context;

            editor->applyVerb (verb);
            EXPECT_EQ (editor->hint, verb + " applied. Undo steps back") << context;
            EXPECT_EQ (processor->getPattern(), wrap.text) << context;
            EXPECT_EQ (editor->patternEditor.getText(), wrap.text) << context;
        }
}

TEST_F (EditorCommandsTest, AnAppliedVerbCanBeUndoneByTheUndoButtonAndByCtrlZ)
{
    type ("c3 e3");
    editor->applyVerb ("rev");
    EXPECT_EQ (processor->getPattern(), "rev(c3 e3)");
    EXPECT_EQ (editor->patternEditor.getText(), "rev(c3 e3)");
    EXPECT_EQ (editor->hint, "rev applied. Undo steps back");
    EXPECT_GT (hintLeft(), 2800);
    EXPECT_EQ (editor->flash, 1.0f);

    editor->applyVerb ("rev");
    EXPECT_EQ (processor->getPattern(), "rev(rev(c3 e3))");

    // A verb is put in as an edit: the tick hands its step back over, as it does typing.
    editor->undoButton.onClick();
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), "rev(c3 e3)");
    editor->undoButton.onClick();
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), "c3 e3");
    EXPECT_EQ (editor->patternEditor.getText(), "c3 e3");

    editor->applyVerb ("ply");
    ASSERT_EQ (editor->patternEditor.getText(), "ply(2, c3 e3)");
    EXPECT_TRUE (pressUndoKeys());
    EXPECT_EQ (editor->patternEditor.getText(), "c3 e3");
    editor->patternEditor.timerCallback();
    EXPECT_EQ (processor->getPattern(), "c3 e3");

    // A line that would not parse once wrapped leaves text and processor alone, and the hint says
    // why.
    type ("c3 e3 [");
    const auto before = processor->getPattern();
    editor->applyVerb ("swing");
    EXPECT_EQ (editor->hint, "swing: would not parse around that line");
    EXPECT_EQ (processor->getPattern(), before);
    EXPECT_EQ (editor->patternEditor.getText(), before);
}

TEST_F (EditorCommandsTest, HoveringAVerbPreviewsItAndLeavingTakesBackOnlyTheBarsOwnMessage)
{
    // Thirty-three "c3" give 98 characters and "rev(...)" 103, so the 72-character cut is
    // exercised.
    const auto line = juce::String::repeatedString ("c3 ", 33).trimEnd();
    type (line);
    editor->previewVerb ("rev");
    const auto wrapped = "rev(" + line + ")";
    EXPECT_EQ (editor->hint,
               "rev " + juce::String (quillmere::describeFunctionWord ("rev")) + separator + wrapped.substring (0, 72));
    EXPECT_GT (hintLeft(), 1000);
    EXPECT_LE (hintLeft(), 1200);
    EXPECT_EQ (processor->getPattern(), line);
    EXPECT_EQ (editor->patternEditor.getText(), line);

    // A preview without ": " runs out by itself.
    const auto expiry = editor->hintExpiry;
    // An empty verb means the pointer left the bar.
    editor->previewVerb ({});
    if (! editor->hint.contains (": "))
    {
        EXPECT_EQ (editor->hintExpiry, expiry);
    }

    type ("");
    editor->previewVerb ("rev");
    EXPECT_EQ (editor->hint, "rev " + juce::String (quillmere::describeFunctionWord ("rev")) + separator +
                                 "needs a pattern to wrap: type a line first");
    editor->applyVerb ("rev");
    EXPECT_EQ (editor->hint, "rev: needs a pattern to wrap: type a line first");
    // Leaving the bar clears the bar's own ": " message by setting its expiry to 0.
    editor->previewVerb ({});
    EXPECT_EQ (editor->hintExpiry, 0);

    // Somebody else's hint stays, even with ": " in it.
    processor->stateProperties.setProperty ("slot3", "// a: b\nx", nullptr);
    // The slot's comment "a: b" becomes the hint and must survive leaving the bar.
    editor->selectSlot (3);
    const auto slotExpiry = editor->hintExpiry;
    editor->previewVerb ({});
    EXPECT_EQ (editor->hint, "a: b");
    EXPECT_EQ (editor->hintExpiry, slotExpiry);
}

TEST_F (EditorCommandsTest, OnlyMidiFilesInterestTheWindow)
{
    // The extension is matched without regard to case and only on the last path component. One
    // MIDI file among others is enough, and an empty list is not.
    const std::pair<juce::StringArray, bool> cases[] = {
        {{"/tmp/clip.mid"}, true},
        {{"/tmp/clip.MIDI"}, true},
        {{"/tmp/Clip.Mid"}, true},
        {{"/tmp/clip.mid.txt"}, false},
        {{"/tmp/notes.txt", "/tmp/a.wav", "/tmp/b.mid"}, true},
        {{"/tmp/folder.mid/clip"}, false},
        {{"C:\\clips\\folder.mid\\clip"}, false},
        {{"/tmp/mid"}, false},
        {{}, false},
    };
    for (const auto& [files, interested] : cases)
        EXPECT_EQ (editor->isInterestedInFileDrag (files), interested) << files.joinIntoString (", ");
}

TEST_F (EditorCommandsTest, ADroppedMidiFileIsReadAsNotationWithItsHintOrTheImportersMessage)
{
    type ("x ~ x ~");
    // MIDI content under a .txt name, which the drop must pass over.
    const auto text = writeMidiFile ("notes.txt", {60});
    const auto first = writeMidiFile ("Riff.MID", {60, 62, 64, 67});
    const auto second = writeMidiFile ("other.mid", {72});

    editor->fileDragEnter ({first.getFullPathName()}, 0, 0);
    // Three files are dropped: the text one is skipped and Riff.MID, the first MIDI file, is read.
    editor->filesDropped ({text.getFullPathName(), first.getFullPathName(), second.getFullPathName()}, 5, 5);
    EXPECT_FALSE (editor->dragOver);

    const auto imported = processor->textFromMidi (first);
    ASSERT_TRUE (imported.error.isEmpty());
    EXPECT_EQ (processor->getPattern(), imported.text);
    EXPECT_EQ (editor->patternEditor.getText(), imported.text);
    EXPECT_EQ (editor->hint, "Riff.MID read as " + juce::String (imported.text.length()) + " characters of notation");
    EXPECT_GT (hintLeft(), 2500);
    EXPECT_LE (hintLeft(), 3000);
    EXPECT_EQ (editor->flash, 1.0f);
    // The undo entry holds the text from before the drop.
    EXPECT_EQ (processor->undoHistory.entries().back().text, juce::String ("x ~ x ~"));

    const auto empty = writeMidiFile ("empty.mid", {});
    const auto before = processor->getPattern();
    // A file with no notes gives the importer's message and leaves the text alone.
    editor->filesDropped ({empty.getFullPathName()}, 0, 0);
    EXPECT_EQ (editor->hint, "empty.mid: there are no notes in that file");
    EXPECT_EQ (processor->getPattern(), before);

    editor->hint = {};
    // A drop with no MIDI file does nothing at all, hint included.
    editor->filesDropped ({text.getFullPathName()}, 0, 0);
    EXPECT_EQ (editor->hint, "");
    EXPECT_EQ (processor->getPattern(), before);
}

// A clip with more notes than an import reads is taken with the ones that fit, and the hint says
// how many were left out.
TEST_F (EditorCommandsTest, AnImportThatLeftNotesOutSaysHowMany)
{
    juce::MidiMessageSequence track;
    for (int i = 0; i < 2100; ++i)
    {
        // 2100 notes over 16 positions, 240 ticks apart at 960 ticks a beat, with pitches 24 to
        // 123: 2100 − 2048 leaves 52 out.
        const double tick = (i % 16) * 240.0;
        track.addEvent (juce::MidiMessage::noteOn (1, 24 + i % 100, 0.8f).withTimeStamp (tick));
        track.addEvent (juce::MidiMessage::noteOff (1, 24 + i % 100).withTimeStamp (tick + 240.0));
    }
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (track);
    const auto file = userData.folder.getChildFile ("Crowd.mid");
    {
        // Scoped so the stream is flushed and closed before the file is dropped.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (midi.writeTo (out));
    }

    editor->filesDropped ({file.getFullPathName()}, 0, 0);
    const auto imported = processor->textFromMidi (file);
    ASSERT_TRUE (imported.error.isEmpty());
    EXPECT_EQ (processor->getPattern(), imported.text);
    EXPECT_EQ (editor->hint, "Crowd.mid read as " + juce::String (imported.text.length())
                                 + " characters of notation; 52 notes past the first 2048 were left out");
}

TEST_F (EditorCommandsTest, TheClipHandleHandsOutAFreshClip)
{
    ASSERT_TRUE (editor->clipHandle.fileProvider != nullptr);
    // The provider writes a file that must exist and import back without error.
    const auto file = editor->clipHandle.fileProvider();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (processor->textFromMidi (file).error.isEmpty());
}

TEST_F (EditorCommandsTest, AFreshStateShowsTheFirstRunHintOnceAndOnlyInTheFirstWindow)
{
    EXPECT_EQ (editor->hint, "The words above the text change a pattern. Hover one to see what it would do, or "
                             "press ? for the whole language");
    // The first-run hint lasts over 11 seconds, and a second window must not show it.
    EXPECT_GT (hintLeft(), 11000);
    EXPECT_FALSE (processor->stateProperties.hasProperty ("firstrun"));

    close();
    openEditor();
    EXPECT_EQ (editor->hint, "");
}

TEST_F (EditorCommandsTest, OpeningAndClosingWindowsTripsNoFrameworkAssertion)
{
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
    {
        close();
        openEditor();
        editor->timerCallback();
        editor->showPresets (true);
    }
    close();
    const auto output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ (output.find ("JUCE Assertion failure"), std::string::npos) << output;
    // Reopens so a window is open again when the test ends.
    openEditor();
}
} // namespace
