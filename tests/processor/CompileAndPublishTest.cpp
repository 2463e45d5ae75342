/*
 * Tests how the processor compiles pattern text and publishes the result through
 * compileSnapshot(): the readout flags a text raises, what survives a failed compile, and when a
 * new text takes over. While the host plays, setPattern leaves the new compile in pending with a
 * switchCycle, and playback starts it at that cycle's boundary. The timer, run on the message
 * loop, later clears pending and moves current on. While stopped, a new text takes effect at once.
 * Later cases cover key changes, degrees under a chords line, and the notes one word yields under
 * the inversion parameter.
 */
#include "ProcessorFixture.h"

#include "processor/ReadoutFlags.h"

namespace ostinel::test
{
namespace
{
using CompileAndPublishTest = ProcessorFixture;

// The processor's timer takes its turns on the message loop; give it as many as a busy machine
// needs for `done` to come true.
void letTimerRunUntil (const std::function<bool()>& done)
{
    // This gives at most 500 turns of 10 ms each, about five seconds, and stops as soon as done()
    // holds. Callers check the condition again afterwards, so a timeout shows up as a failure
    // rather than a hang.
    for (int turn = 0; turn < 500 && ! done(); ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

struct FlagCase
{
    const char* text;
    bool keyNote, degrees, noteNames, chordSuffix, chords;
};

TEST_F (CompileAndPublishTest, ReadoutFlagsTellWhatTheTextUses)
{
    // The commented row expects no flags, so words inside a comment raise none. The last row
    // expects degrees under a chords line to count as degrees while playsChords stays false.
    const FlagCase cases[] = {
        { "hh*16", false, false, false, false, false },
        { "0 2 4", false, true, false, false, false },
        { "x x", true, false, false, false, false },
        { "c3'maj", false, false, true, true, true },
        { "[c3, e3]", false, false, true, false, true },
        { "riff = bd sn\nriff riff", false, false, false, false, false },
        { "bd(3,8) sn", false, false, false, false, false },
        { "// x 0 c3\nbd", false, false, false, false, false },
        { "bd x?0.5 -1", true, true, false, false, false },
        { "chords = c3'maj\n0 2", false, true, true, true, false },
    };

    for (const auto& c : cases)
    {
        processor->setPattern (c.text);
        // ASSERT stops the loop at the first text that fails to compile, because the flags checked
        // below would then belong to the last good source.
        ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty()) << c.text << ": " << processor->compileSnapshot().errorMessage;
        EXPECT_EQ (processor->compileSnapshot().flags.usesKeyNote, c.keyNote) << c.text;
        EXPECT_EQ (processor->compileSnapshot().flags.usesDegrees, c.degrees) << c.text;
        EXPECT_EQ (processor->compileSnapshot().flags.usesNoteNames, c.noteNames) << c.text;
        EXPECT_EQ (processor->compileSnapshot().flags.usesChordSuffix, c.chordSuffix) << c.text;
        EXPECT_EQ (processor->compileSnapshot().flags.playsChords, c.chords) << c.text;
    }
}

TEST_F (CompileAndPublishTest, FailedCompileKeepsTheLastGoodSourceAndFlags)
{
    processor->setPattern ("c3'maj");
    const auto good = processor->compileSnapshot().current;

    // The comment line holds a two-byte UTF-8 character, so byte and character counts differ. The
    // unclosed bracket makes the compile fail at the end of the text.
    const auto text = juce::String::fromUTF8 ("// caf\xc3\xa9\nc3 [e3");
    processor->setPattern (text);

    EXPECT_FALSE (processor->compileSnapshot().errorMessage.isEmpty());
    // The error position is measured against the UTF-8 byte length and may fall on the last byte
    // or one past it.
    EXPECT_GE (processor->compileSnapshot().errorPosition, static_cast<int> (text.getNumBytesAsUTF8()) - 1);
    EXPECT_LE (processor->compileSnapshot().errorPosition, static_cast<int> (text.getNumBytesAsUTF8()));
    EXPECT_EQ (processor->compileSnapshot().current, good);
    EXPECT_TRUE (processor->compileSnapshot().flags.playsChords);
    EXPECT_TRUE (processor->compileSnapshot().flags.usesChordSuffix);
    // getPattern keeps the failed text while current stays at the last good source, so text and
    // compiled source differ until a compile succeeds.
    EXPECT_EQ (processor->getPattern(), text);

    // The three notes of c3'maj still play from the kept source.
    const auto ons = noteOns (process());
    ASSERT_EQ (ons.size(), 3u);

    processor->setPattern ("bd");
    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    // A successful compile sets errorPosition back to -1.
    EXPECT_EQ (processor->compileSnapshot().errorPosition, -1);
}

TEST_F (CompileAndPublishTest, WhilePlayingANewTextTakesOverAtTheNextCycle)
{
    setParameter ("cycle", 0.0f); // 22050 samples at 120 bpm
    processor->setPattern ("c3 c3");
    // Stopping at sample 10000 leaves playback inside cycle 0, so the next boundary is cycle 1 at
    // sample 22050.
    processFor (10000);
    const auto before = processor->compileSnapshot().current;

    processor->setPattern ("e3 e3");
    EXPECT_EQ (processor->compileSnapshot().current, before);
    ASSERT_NE (processor->compileSnapshot().pending, nullptr);
    EXPECT_EQ (processor->compileSnapshot().switchCycle, 1);

    // Samples 10000 to 40000 hold the second c3 at 11025, then e3 at 22050 and 33075: three
    // note-ons, with the new text first heard at 22050.
    const auto ons = noteOns (processFor (30000));
    ASSERT_EQ (ons.size(), 3u);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 60);
    EXPECT_EQ (ons[1].message.getNoteNumber(), 64);
    EXPECT_NEAR (static_cast<double> (ons[1].time), 22050.0, 1.0);

    // pending is cleared on the timer, not by processing, so the test lets the timer run before
    // checking that current moved on and switchCycle is back to -1.
    letTimerRunUntil ([this] { return processor->compileSnapshot().pending == nullptr; });
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);
    EXPECT_NE (processor->compileSnapshot().current, before);
    EXPECT_EQ (processor->compileSnapshot().switchCycle, -1);
}

// A message thread busy elsewhere may not run the timer between two texts: the source the player
// let go of for the first must not hold back the second.
TEST_F (CompileAndPublishTest, EachNewTextTakesOverAtItsCycleThoughTheTimerHasNotRunSinceTheLast)
{
    setParameter ("cycle", 0.0f); // 22050 samples at 120 bpm
    processor->setPattern ("c3 c3");
    processFor (10000);
    processor->setPattern ("e3 e3");
    // This runs past the cycle-1 switch with no timer turn before the next setPattern, so g3 must
    // switch at cycle 2 (sample 44100) without the timer's help.
    processFor (22050);
    processor->setPattern ("g3 g3");

    auto ons = noteOns (processFor (22050));
    // This drops every note-on before sample 44099, one sample early to allow for rounding,
    // leaving only what plays from cycle 2 on.
    ons.erase (std::remove_if (ons.begin(), ons.end(), [] (const TimedMessage& m) { return m.time < 2 * 22050 - 1; }),
               ons.end());
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons.front().message.getNoteNumber(), 67);
    EXPECT_NEAR (static_cast<double> (ons.front().time), 2 * 22050.0, 1.0);
}

TEST_F (CompileAndPublishTest, AfterAJumpBackTheDisplayFollowsTheTextThatPlays)
{
    setParameter ("cycle", 0.0f); // 22050 samples at 120 bpm
    processor->setPattern ("c3 c3");
    // 3 × 22050 + 1000 samples puts playback inside cycle 3, so the switch is set for cycle 4.
    processFor (3 * 22050 + 1000);
    const auto before = processor->compileSnapshot().current;

    processor->setPattern ("e3 e3");
    EXPECT_EQ (processor->compileSnapshot().switchCycle, 4);

    // The host loops back to the start: the new text plays from cycle 0 on.
    ppq = 0.0;
    // After the jump to cycle 0, the pending text plays at once instead of waiting for cycle 4.
    const auto ons = noteOns (processFor (10000));
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons[0].message.getNoteNumber(), 64);

    letTimerRunUntil ([this] { return processor->compileSnapshot().pending == nullptr; });
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);
    EXPECT_NE (processor->compileSnapshot().current, before);
}

TEST_F (CompileAndPublishTest, WhileStoppedANewTextTakesOverAtOnce)
{
    // With the transport stopped, setPattern swaps the source at once and leaves nothing pending.
    setHost (120.0, false);
    processor->setPattern ("c3");
    process();
    processor->setPattern ("e3");
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);

    setHost (120.0, true);
    const auto ons = noteOns (process());
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 64);
}

TEST_F (CompileAndPublishTest, KeyChangeRecompilesWithinATimerTick)
{
    processor->setPattern ("0");
    const auto before = processor->compileSnapshot().current;
    // Root 2 moves degree 0 from 60 to 62. The recompile comes on a timer turn, so the test waits
    // until current differs.
    setParameter ("root", 2.0f);
    letTimerRunUntil ([&] { return processor->compileSnapshot().current != before; });

    const auto ons = noteOns (process());
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 62);
}

TEST_F (CompileAndPublishTest, DegreesCountFromTheSoundingChord)
{
    processor->setPattern ("chords = a2'min\n0 2");
    quillmere::EventList out (16);
    processor->renderCycle (0, out);

    ASSERT_EQ (out.count, 2u);
    // Pitches carry 128 on top of the note. Degree 0 gives 57, the A of a2'min, and degree 2 gives
    // 60, so degrees count from the chord's root rather than the key's.
    EXPECT_EQ (out[0].pitch, 128 + 57);
    EXPECT_EQ (out[1].pitch, 128 + 60);

    quillmere::EventList chordEvents (16);
    processor->renderChords (0, chordEvents);
    EXPECT_EQ (chordEvents.count, 3u);
    EXPECT_EQ (processor->currentChordName(), "Am");
}

TEST_F (CompileAndPublishTest, NotesOfAWordFollowTheKeyAndTheVoicing)
{
    struct Case
    {
        const char* word;
        float inversion;
        std::vector<int> notes;
    };
    // Inv and drop suffixes revoice the word; for example, drop2 lowers the second-from-top tone
    // of 60 64 67, which is 64, an octave to 52. The inversion parameter only applies when the
    // word has no inv suffix, so 'inv0' at inversion 1 stays in root position.
    const Case cases[] = {
        { "c3'maj", 0.0f, { 60, 64, 67 } },
        { "0", 0.0f, { 60 } },
        { "bd", 0.0f, { 36 } },
        { "c3'maj'inv1", 0.0f, { 64, 67, 72 } },
        { "c3'maj'drop2", 0.0f, { 52, 60, 67 } },
        { "c3'maj7'inv1'drop2", 0.0f, { 59, 64, 67, 72 } },
        { "c3'maj", 1.0f, { 64, 67, 72 } },
        { "c3'maj'inv0", 1.0f, { 60, 64, 67 } },
    };

    for (const auto& c : cases)
    {
        setParameter ("inversion", c.inversion);
        EXPECT_EQ (processor->notesOfWord (c.word), c.notes) << c.word << " at inversion " << c.inversion;
    }
}
} // namespace
} // namespace ostinel::test
