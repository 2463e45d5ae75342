/*
 * Each test sets up the processor (pattern, parameters, host playhead, incoming MIDI, peak level)
 * and then calls the editor's timer callback by hand through tick(), checking what the window
 * shows afterwards. The checks cover caption alpha and readout hints, status-line priorities, the
 * fading lights, flash and meter, the tempo lock, the pending mark, the chain field and the cycle
 * bar. The fixture supplies editor, processor, type, setParameter, setChoice and process. A
 * document listener fires a state load in the middle of a refresh, so one test can check how the
 * next tick catches up.
 */
#include "EditorFixture.h"

#include "editor/LanguageHelp.h"
#include "editor/Palette.h"
#include "editor/StatusStrings.h"
#include "editor/WidgetTesting.h"
#include "support/AllocationCounter.h"
#include "vocabulary/Vocabulary.h"

#include <utility>

namespace
{
using namespace ostinel::test;

// The readout joins its parts with this separator. Expected prefixes and suffixes are built from
// it, so it must match the editor's separator byte for byte.
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

class EditorTimerTest : public EditorFixture
{
protected:
    // Calls timerCallback synchronously, so a test never waits on a real timer and can count ticks
    // exactly.
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor->timerCallback();
    }

    // Rounds alpha to the 0–255 scale before comparing, so float error in getAlpha cannot fail an
    // exact check.
    static bool lit (const juce::Component& caption) { return juce::roundToInt (caption.getAlpha() * 255.0f) == 255; }

    // True only when the component and its children both intercept mouse clicks; if the locked
    // tempo field turns off either one, this returns false.
    bool takesClicks (const juce::Component& component) const
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self && children;
    }

    // The dimmed alpha is 0.45, which becomes 0.45 × 255 = 114.75 and rounds to 115; any other
    // partial alpha is neither lit nor dimmed.
    static bool dimmed (const juce::Component& caption)
    {
        return juce::roundToInt (caption.getAlpha() * 255.0f) == juce::roundToInt (0.45f * 255.0f);
    }
};

// One row of the dimming table: the pattern text, the snap choice index, whether each of the four
// captions is fully lit, and the readout hint expected ("" means no hint).
struct DimmingCase
{
    const char* text;
    int snap;
    bool key, scale, snapLit, chords;
    const char* hint;
};

TEST_F (EditorTimerTest, CaptionsDimWhereTheTextMakesNoUseOfThemAndTheReadoutSaysWhatToTry)
{
    // For example, "x ~ x ~" with snap 0 uses only the key, so only keyLabel is lit and the hint
    // suggests degrees. The last row declares chords and uses every caption, so all four are lit
    // and there is nothing left to suggest.
    const DimmingCase cases[] = {
        {"x ~ x ~", 0, true, false, false, false, "Scale: type degrees (0 2 4), or set Snap"},
        {"0 2 4", 0, true, true, false, false, "Harmony: write chords = 1'm7 4'7 0'maj7 and degrees follow it"},
        {"c3 e3 g3", 1, false, true, true, false, "Chords: stack notes ([c3, e3, g3] or c3'maj)"},
        {"c3'maj7", 1, false, true, true, true, "Key: type x, or degrees (0 2 4)"},
        {"bd ~ sn ~", 1, false, true, false, false, "Chords: stack notes ([c3, e3, g3] or c3'maj)"},
        {"x 0 c3'maj7", 1, true, true, true, true, "Harmony: write chords = 1'm7 4'7 0'maj7 and degrees follow it"},
        {"chords = 1'm7 4'7\nx 0 c3'maj", 1, true, true, true, true, ""},
    };
    for (const auto& c : cases)
    {
        // Snap is set before the text so that the single tick sees both together.
        setChoice ("snap", c.snap);
        processor->setPattern (c.text);
        tick();

        EXPECT_EQ (lit (editor->keyLabel), c.key) << c.text;
        EXPECT_EQ (lit (editor->scaleLabel), c.scale) << c.text;
        EXPECT_EQ (lit (editor->snapLabel), c.snapLit) << c.text;
        EXPECT_EQ (lit (editor->chordsLabel), c.chords) << c.text;
        // No caption may sit at an in-between alpha: each is either fully lit or exactly at the
        // dimmed value.
        for (auto* caption : {&editor->keyLabel, &editor->scaleLabel, &editor->snapLabel, &editor->chordsLabel})
            EXPECT_TRUE (lit (*caption) || dimmed (*caption)) << c.text;
        // Dimmed captions stay usable.
        EXPECT_TRUE (editor->keyLabel.isEnabled());

        EXPECT_EQ (editor->readoutHint(), c.hint) << c.text;
        const auto readout = editor->readoutLabel.getText();
        // The suffix check only runs when a hint is expected; an empty hint adds nothing to the
        // readout.
        if (juce::String (c.hint).isNotEmpty())
        {
            EXPECT_TRUE (readout.endsWith (separator + c.hint)) << readout;
        }
    }
}

TEST_F (EditorTimerTest, TheReadoutNamesTheKeyNoteTheKeyAndTheChordPlaying)
{
    // The chords line gives the processor a current chord, which the readout needs for its "on"
    // part.
    processor->setPattern ("chords = 1'm7 4'7\n0 2 4");
    tick();
    // The expected key text comes from the same Vocabulary call the readout relies on, so the test
    // does not hard-code its wording.
    const auto keyText = ostinel::Vocabulary::instance().keyText (processor->currentReading());
    const auto readout = editor->readoutLabel.getText();
    EXPECT_TRUE (readout.startsWith ("x = C3" + separator + keyText)) << readout;
    const auto chord = processor->currentChordName();
    ASSERT_TRUE (chord.isNotEmpty());
    EXPECT_TRUE (readout.contains (separator + "on " + chord)) << readout;

    // A note played in "Play the key" moves the key and holds it.
    setChoice ("trigger", 2);
    // Note 62 arrives in "Play the key" mode (trigger choice 2), so the key offset must become
    // non-zero and the readout must switch to "held".
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 62, 0.8f), 0);
    process (blockSize, input);
    ASSERT_NE (processor->key.load().offset, 0);
    tick();
    EXPECT_TRUE (editor->readoutLabel.getText().startsWith ("x = " + noteName (processor->key.load().note) + " held"))
        << editor->readoutLabel.getText();
}

// A lone "x" has no notes between the beats, so swing changes nothing; this hint outranks the
// scale hint that the same text otherwise gets.
TEST_F (EditorTimerTest, AGrooveThatMovesNothingIsToldBeforeAnyOtherHint)
{
    processor->setPattern ("x");
    setParameter ("swing", 0.5f);
    ASSERT_FALSE (processor->grooveAffectsCycle());
    tick();
    EXPECT_EQ (editor->readoutHint(),
               editor->grooveBox.getText() + " finds nothing to move here: it needs notes between the beats");

    // readoutHint is read with no tick in between, so it reflects the new swing value straight
    // away.
    setParameter ("swing", 0.0f);
    EXPECT_EQ (editor->readoutHint(), "Scale: type degrees (0 2 4), or set Snap");
}

TEST_F (EditorTimerTest, TheGrooveCheckRendersTheCycleOnlyWhenTheCycleOrItsFeelChanged)
{
    setHost (120.0, false);
    processor->setPattern ("x*8");
    process();
    // Three warm-up ticks settle any pending work; the counter then measures only the fourth tick.
    // If a tick with swing set allocated more than one without it, the cycle was being rendered
    // again.
    const auto allocationsOfATick = [&]
    {
        tick (3);
        const AllocationCounter counter;
        tick();
        return counter.count();
    };

    setParameter ("swing", 0.0f);
    const auto withoutGroove = allocationsOfATick();
    setParameter ("swing", 0.3f);
    EXPECT_EQ (allocationsOfATick(), withoutGroove) << "a steady cycle is not rendered again";

    // The check still follows the feel: with the straight groove nothing moves.
    ASSERT_TRUE (processor->grooveAffectsCycle());
    // Groove choice 0 is the straight feel; the hint must then match whatever grooveAffectsCycle
    // now reports.
    setChoice ("groove", 0);
    tick();
    EXPECT_EQ (editor->readoutHint().contains ("finds nothing to move"), ! processor->grooveAffectsCycle());
}

TEST_F (EditorTimerTest, TextTheProcessorChangedIsTakenBackAndUndoIsEnabledByItsHistory)
{
    // A fresh window has no history, so undo starts disabled.
    tick();
    EXPECT_FALSE (editor->undoButton.isEnabled());

    processor->setPattern ("c3 d3 e3 g3");
    editor->refreshFromProcessor();
    // mutate changes the text on the processor's side and bumps textVersion. The tick must copy
    // the text back, record the version, and enable undo because the change entered the history.
    ASSERT_TRUE (processor->mutate (9));
    tick();
    EXPECT_EQ (editor->patternEditor.getText(), processor->getPattern());
    EXPECT_EQ (editor->seenTextVersion, processor->textVersion);
    EXPECT_TRUE (editor->undoButton.isEnabled());
}

// The state block of an instance that holds this text and this chain.
juce::MemoryBlock stateWith (const juce::String& text, const juce::String& chain)
{
    OstinelProcessor other;
    other.setPattern (text);
    other.setChainText (chain);
    juce::MemoryBlock block;
    other.getStateInformation (block);
    return block;
}

// A host's thread loads a state at a moment of its own: here, the moment the window puts the
// text it read into its pattern editor.
class LoadWhileTheTextIsShown : public juce::CodeDocument::Listener
{
public:
    // Keeps a reference to the target processor and takes ownership of the state block.
    LoadWhileTheTextIsShown (OstinelProcessor& target, juce::MemoryBlock block)
        : processor (target), state (std::move (block))
    {
    }

    void codeDocumentTextInserted (const juce::String&, int) override
    {
        // std::exchange sets landed on the first insertion and returns its old value, so the state
        // loads only once. Later insertions, including those made when the loaded text is shown,
        // do not load it again.
        if (! std::exchange (landed, true))
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    void codeDocumentTextDeleted (int, int) override {}

    // Lets the test assert that the load really fired during the refresh.
    bool landed = false;

private:
    OstinelProcessor& processor;
    juce::MemoryBlock state;
};

// The listener is attached only around refreshFromProcessor, so the load lands after the window
// has read the old text but while it is putting that text in place. The next tick must still show
// the loaded text, chain and version.
TEST_F (EditorTimerTest, AStateLoadedWhileTheWindowShowsTheTextIsShownAtTheNextTick)
{
    processor->setPattern ("// before\n0 2 4");
    LoadWhileTheTextIsShown host (*processor, stateWith ("// loaded\nc3 g3", "2 1"));
    editor->patternEditor.document.addListener (&host);
    editor->refreshFromProcessor();
    editor->patternEditor.document.removeListener (&host);
    ASSERT_TRUE (host.landed);

    tick();
    EXPECT_EQ (editor->patternEditor.getText(), "// loaded\nc3 g3");
    EXPECT_EQ (processor->getPattern(), "// loaded\nc3 g3");
    EXPECT_EQ (editor->seenTextVersion, processor->textVersion.load());
    EXPECT_EQ (editor->chainField.getText(), "2 1");
}

TEST_F (EditorTimerTest, TheChainFieldShowsTheChainOfALoadedStateAndEditsGoOnFromThere)
{
    // onTextChange is called explicitly because setText with false sends no change notification.
    editor->chainField.setText ("1 2", false);
    editor->chainField.onTextChange();

    // The empty chain is included so that a loaded "" also clears what the user typed before.
    for (const juce::String chain : { "3 1 1", "", "2" })
    {
        const auto state = stateWith ("c3 e3", chain);
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        tick();
        EXPECT_EQ (editor->chainField.getText(), chain);
    }

    // After the loads, a user edit must still reach the processor and must not be overwritten by
    // the next tick.
    editor->chainField.setText ("2 4", false);
    editor->chainField.onTextChange();
    tick();
    EXPECT_EQ (processor->chainText(), "2 4");
    EXPECT_EQ (editor->chainField.getText(), "2 4");
}

TEST_F (EditorTimerTest, TheFlashFadesInThirteenTicksOnTheMutateButtonAndTheCycleBar)
{
    // The loop stops at 100 ticks so that a flash that never fades fails the test instead of
    // hanging it.
    editor->flash = 1.0f;
    int ticks = 0;
    while (editor->flash > 0.0f && ticks < 100)
    {
        tick();
        ++ticks;
        // The mutate button and the cycle bar must copy the editor's flash value on every tick,
        // not just at the start and end.
        EXPECT_EQ (editor->mutateButton.flash, editor->flash);
        EXPECT_EQ (editor->cycleBar.flash, editor->flash);
    }
    EXPECT_EQ (ticks, 13);
}

TEST_F (EditorTimerTest, TheLightsFlashOnNotesAndFadeInFifteenTicks)
{
    tick();
    // Notes sent before the window opened must not count as new, so the first tick leaves the
    // light dark.
    EXPECT_EQ (editor->outLight.level, 0.0f) << "notes sent before the window opened do not flash it";

    processor->setPattern ("x x x x");
    // Blocks are processed until the ring records at least one note-on.
    while (processor->noteOnRing.total() == 0)
        process();
    tick();
    EXPECT_NEAR (editor->outLight.level, 0.93f, 1e-5);
    int ticks = 1;
    const auto count = processor->noteOnRing.total();
    // The first tick has already counted as one. The loop stops early if a new note arrives, since
    // that would flash the light again and the count would be meaningless.
    while (editor->outLight.level > 0.0f && processor->noteOnRing.total() == count)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ (ticks, 15);

    EXPECT_EQ (editor->inLight.level, 0.0f);
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);
    process (blockSize, input);
    tick();
    // The first tick after a note sets 0.93 and the next tick lowers it to 0.86.
    EXPECT_NEAR (editor->inLight.level, 0.93f, 1e-5);
    tick();
    EXPECT_NEAR (editor->inLight.level, 0.86f, 1e-5);
}

TEST_F (EditorTimerTest, TheMeterTakesThePeakWhileAuditionIsOnAndDecays)
{
    setParameter ("audition", 1.0f);
    // With audition on, a peak of 0.5 is taken as it is. A lower peak of 0.1 is ignored in favour
    // of decay: 0.5 × 0.86 = 0.43.
    processor->auditionSynth.peak.store (0.5f);
    tick();
    EXPECT_FLOAT_EQ (editor->levelMeter.level, 0.5f);
    processor->auditionSynth.peak.store (0.1f);
    tick();
    EXPECT_FLOAT_EQ (editor->levelMeter.level, 0.43f);

    // With audition off the 0.9 peak is not taken at all, and the meter only decays: 0.43 × 0.86.
    setParameter ("audition", 0.0f);
    processor->auditionSynth.peak.store (0.9f);
    tick();
    EXPECT_FLOAT_EQ (editor->levelMeter.level, 0.43f * 0.86f);
}

// "MIDI only" holds only while a device runs the pattern and Bypass lets its MIDI out; without a
// device nothing plays at all.
TEST_F (EditorTimerTest, TheStandaloneHeaderLineShowsTheDeviceOrSaysAuditionIsOff)
{
    if (std::getenv ("OSTINEL_SNAPSHOT_DEVICE") != nullptr)
        GTEST_SKIP() << "the snapshot device overrides the header line";

    EXPECT_TRUE (editor->hostHint.line.isEmpty());
    EXPECT_TRUE (coloursNear (editor->hostLine.findColour (juce::Label::textColourId), Palette::muted));
    EXPECT_TRUE (editor->hostLine.getTooltip().isEmpty());

    struct Case
    {
        // One header-line case: the device status string, the audition and bypass states, and the
        // expected line.
        const char* device;
        bool auditionOn, bypassOn;
        const char* line;
    };
    const Case cases[] = {
        {"Dummy output, 48000 Hz", true, false, "Dummy output, 48000 Hz"},
        {"Dummy output, 48000 Hz", false, false, "audition off: MIDI only"},
        {"Dummy output, 48000 Hz", false, true, "Dummy output, 48000 Hz"},
        {noAudioDevice, false, false, noAudioDevice},
        {noAudioDevice, false, true, noAudioDevice},
    };
    // The device status is global, so it is saved and restored to keep it from leaking into other
    // tests.
    const auto saved = audioDeviceStatus();
    for (const auto& c : cases)
    {
        audioDeviceStatus() = c.device;
        setParameter ("audition", c.auditionOn ? 1.0f : 0.0f);
        setParameter ("bypass", c.bypassOn ? 1.0f : 0.0f);
        tick();
        EXPECT_EQ (editor->hostLine.getText(), juce::String (c.line))
            << c.device << (c.auditionOn ? ", audition on" : ", audition off") << (c.bypassOn ? ", bypass on" : "");
    }
    audioDeviceStatus() = saved;
}

TEST_F (EditorTimerTest, TheTempoFieldLocksWhileTheHostSetsTheTempo)
{
    // Sync choice 0 follows the host. With a playhead that reports tempo, the tempo field locks
    // and stops taking clicks.
    setChoice ("sync", 0);
    process();
    ASSERT_TRUE (processor->hostTempo.load());
    tick();
    EXPECT_TRUE (editor->tempoField->locked);
    EXPECT_FALSE (takesClicks (*editor->tempoField));

    // Without a playhead position there is no host tempo, so the field unlocks. Manual sync
    // (choice 1) keeps it unlocked even when a position is present.
    playHead.hasPosition = false;
    process();
    tick();
    EXPECT_FALSE (editor->tempoField->locked);
    EXPECT_TRUE (takesClicks (*editor->tempoField));

    playHead.hasPosition = true;
    setChoice ("sync", 1);
    process();
    tick();
    EXPECT_FALSE (editor->tempoField->locked);
}

TEST_F (EditorTimerTest, ThePendingMarkShowsWhileANewTextWaitsForTheNextCycle)
{
    // Changing the pattern after playback has started leaves a pending compile that waits for the
    // next cycle.
    processor->setPattern ("x x");
    process();
    processor->setPattern ("x x x");
    ASSERT_NE (processor->compileSnapshot().pending, nullptr);
    tick();
    EXPECT_TRUE (editor->patternEditor.pending);
}

TEST_F (EditorTimerTest, TheStatusLineShowsTheErrorAtItsCharacterElseTheHintUntilItRunsOut)
{
    // The comment line holds a multi-byte UTF-8 character, so the compiler's byte offset for the
    // error is larger than its character index.
    const juce::String text = juce::String::fromUTF8 ("// caf\xc3\xa9\nx [y");
    type (text);
    const auto compiled = processor->compileSnapshot();
    ASSERT_GE (compiled.errorPosition, 0);
    editor->setHint ("a hint", 5000);
    tick();

    // The error takes the status line ahead of the live hint, and it shows in the alert colour.
    EXPECT_EQ (editor->statusLabel.getText(), compiled.errorMessage);
    EXPECT_TRUE (coloursNear (editor->statusLabel.findColour (juce::Label::textColourId), Palette::alert));
    // The pattern editor gets the compiler's byte offset and finds the character itself.
    const auto characters = juce::String::fromUTF8 (text.toRawUTF8(), compiled.errorPosition).length();
    EXPECT_EQ (editor->patternEditor.errorPosition, characters);
    EXPECT_EQ (editor->patternEditor.errorMessage, compiled.errorMessage);

    type ("x ~ x ~");
    tick();
    EXPECT_EQ (editor->statusLabel.getText(), "a hint");
    EXPECT_TRUE (coloursNear (editor->statusLabel.findColour (juce::Label::textColourId), Palette::muted));
    EXPECT_EQ (editor->patternEditor.errorPosition, -1);

    // Setting the expiry into the past expires the hint on the next tick without waiting.
    editor->hintExpiry = juce::Time::currentTimeMillis() - 1;
    tick();
    EXPECT_EQ (editor->statusLabel.getText(), "");
}

// What the capacities cut shows in the alert colour while no error or hint takes the line, for
// the cycle that cut and the next, and goes once a pattern plays whole.
TEST_F (EditorTimerTest, TheStatusLineSaysWhatTheCapacitiesCutWhilePlaying)
{
    // The first-run hint is expired here so that the status line is free for the cut message.
    editor->hintExpiry = juce::Time::currentTimeMillis() - 1; // the first-run hint
    // Two layers of 600 events make 1200 events in a cycle, which is more than the 1024 the
    // capacities keep.
    type ("[x*600, x*600]");
    processFor (88200);
    tick();
    EXPECT_EQ (editor->statusLabel.getText(), "this pattern makes 1200 events in a cycle; the first 1024 play");
    EXPECT_TRUE (coloursNear (editor->statusLabel.findColour (juce::Label::textColourId), Palette::alert));
    saveSnapshot (render (*editor, Palette::background), "editor-status-events-cut");

    editor->setHint ("a hint", 5000);
    tick();
    EXPECT_EQ (editor->statusLabel.getText(), "a hint");
    editor->hintExpiry = juce::Time::currentTimeMillis() - 1;
    tick();
    // Once the hint expires, the cut message returns, because it still applies to the cycles that
    // are playing.
    EXPECT_EQ (editor->statusLabel.getText(), "this pattern makes 1200 events in a cycle; the first 1024 play");

    type ("x*4");
    // Per the test's own comment, the message lasts for the cycle that cut and the next, so a
    // whole pattern must play for a while before it clears.
    processFor (2 * 88200);
    processor->timerTick();
    processFor (88200);
    tick();
    EXPECT_EQ (editor->statusLabel.getText(), "");
}

TEST_F (EditorTimerTest, AMidiFileDraggedOverTheWindowKeepsItsHintAliveTickByTick)
{
    // A drag renews its hint each tick with an expiry 200–400 ms ahead, so the hint dies soon
    // after the drag stops.
    editor->fileDragEnter ({"/tmp/a.mid"}, 10, 10);
    tick();
    EXPECT_EQ (editor->hint, "Drop a MIDI clip to read it as notation");
    EXPECT_LE (editor->hintExpiry, juce::Time::currentTimeMillis() + 400);
    EXPECT_GT (editor->hintExpiry, juce::Time::currentTimeMillis() + 200);
    EXPECT_EQ (editor->statusLabel.getText(), "Drop a MIDI clip to read it as notation");

    // After the drag exits, a tick must not overwrite a hint set by something else.
    editor->fileDragExit ({"/tmp/a.mid"});
    editor->hint = "other";
    tick();
    EXPECT_EQ (editor->hint, "other");
}

TEST_F (EditorTimerTest, TheCycleBarLoopsOverThePatternsPeriodAlsoInASecondWindow)
{
    // The angle brackets give a three-cycle period; the loop keeps processing until the pending
    // compile is swapped in.
    processor->setPattern ("<c3 e3 g3>");
    while (processor->compileSnapshot().pending != nullptr)
    {
        process();
        processor->timerTick();
    }
    tick();
    EXPECT_EQ (editor->cycleBar.period, 3);

    close();
    openEditor();
    // A new window starts with period 1 until its first tick reads the period from the processor.
    EXPECT_EQ (editor->cycleBar.period, 1);
    tick();
    EXPECT_EQ (editor->cycleBar.period, 3);
}
} // namespace
