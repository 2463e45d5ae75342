/*
 * Checks how the processor's MIDI import turns a standard MIDI file into notation, a cycle choice
 * and a base velocity. Each test describes notes as Written records. fileOf turns them into one
 * sequence at 480 ticks per quarter note, write saves it as a fresh file in the fixture's
 * temporary folder, and read hands that file to textFromMidi. Table rows pair notes with the
 * expected text and cycle and run under SCOPED_TRACE, so a failing row names itself. Further tests
 * cover the note limit, file types, the host's time signature, and the messages and defaults for
 * files that cannot be read.
 */
#include "ProcessorFixture.h"
#include "processor/OstinelProcessor.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <vector>

namespace ostinel::test
{
namespace
{
// One note to write, in quarter notes; a negative length writes no note-off.
struct Written
{
    // Start in quarter notes from tick 0; fileOf multiplies it by 480, so 1.5 lands on tick 720.
    double start;
    // fileOf tests this with >= 0, so a zero length still writes a note-off on the note's own
    // tick.
    double length;
    int note;
    // Zero writes a note-on that the import is expected to read as no note.
    int velocity = 100;
    int channel = 1;
};

// Channel on which the import is expected to read note numbers as drum words, 36 as bd and 38 as
// sn in the cases below.
constexpr int drums = 10;

// One row of a table-driven import test: the notes written and what textFromMidi must give back
// for them.
struct ImportCase
{
    // Passed to SCOPED_TRACE so that a failing row is named in the output.
    const char* name;
    std::vector<Written> notes;
    const char* text;
    // Expected index of the cycle choice, from 1 beat, 2 beats, 1 bar, 2 bars and 4 bars; in 4/4,
    // 2 is one bar.
    int cycle;
    // Expected base velocity; the text writes ^ and a number only for notes whose velocity strays
    // from it.
    int velocity;
};

class MidiClipImport : public ::testing::Test
{
public:
    // Writes the notes into a MIDI file of the given type at 480 ticks per quarter note.
    juce::File fileOf (const std::vector<Written>& notes, int fileType = 1)
    {
        // The tempo and every note share one track, so even a type-1 file written from it has a
        // single track.
        juce::MidiMessageSequence track;
        // 500000 microseconds per quarter note, which is 120 bpm, at tick 0.
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        for (const auto& n : notes)
        {
            track.addEvent (juce::MidiMessage::noteOn (n.channel, n.note, juce::uint8 (n.velocity)), n.start * 480.0);
            if (n.length >= 0.0)
                track.addEvent (juce::MidiMessage::noteOff (n.channel, n.note), (n.start + n.length) * 480.0);
        }
        // Links each note-on to its note-off; note-ons whose length was negative have no note-off
        // and stay unmatched.
        track.updateMatchedPairs();

        juce::MidiFile midi;
        // This must match the 480 used above to turn quarter notes into ticks.
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        // Passing 0 as fileType writes a format-0 file, as
        // ReadsTypeZeroFilesAndNotesFromEveryTrack does.
        return write (midi, fileType);
    }

    juce::File write (const juce::MidiFile& midi, int fileType = 1)
    {
        // getNonexistentChildFile numbers the name when clip.mid already exists, so several files
        // in one test never overwrite each other.
        const auto file = folder.getFile().getNonexistentChildFile ("clip", ".mid");
        juce::FileOutputStream out (file);
        // This is an EXPECT because gtest allows ASSERT only in functions that return void.
        EXPECT_TRUE (midi.writeTo (out, fileType));
        return file;
    }

    // Every read goes through the fixture's one processor, so a signature it heard earlier in a
    // test still holds for later reads.
    Imported read (const juce::File& file) { return processor.textFromMidi (file); }

    // Reads the case's notes as notation with no error, in the case's text and cycle.
    Imported expectReadAs (const ImportCase& c)
    {
        const auto imported = read (fileOf (c.notes));
        // A successful import reports an empty error string.
        EXPECT_EQ (imported.error, "");
        EXPECT_EQ (imported.text, c.text);
        EXPECT_EQ (imported.cycle, c.cycle);
        // Returned so that a caller can also check velocity or leftOut.
        return imported;
    }

    // TemporaryFile only names a path; the directory is made here and removed with its contents
    // when the test ends.
    MidiClipImport() { folder.getFile().createDirectory(); }
    ~MidiClipImport() override { folder.getFile().deleteRecursively(); }

    // Members are built in declaration order and destroyed in reverse, so JUCE is running before
    // the processor exists and until after it is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile folder;
    OstinelProcessor processor;
};

// Builds count notes of one pitch, each starting every quarter notes after the last; evenly (4,
// 0.25, 0.25) is four sixteenths filling one beat.
std::vector<Written> evenly (int count, double every, double length, int note = 60)
{
    std::vector<Written> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back ({ i * every, length, note });
    return notes;
}

// The cycle, the grid, the median velocity, the levels and the lengths chosen for a clip.
TEST_F (MidiClipImport, ChoosesCycleGridVelocityAndLengths)
{
    // Lengths after a colon count steps of the chosen grid: in "a 2.5-beat span takes a 4-beat
    // cycle" the span rounds up to a bar of four one-beat steps, so each half-beat note reads :0.5
    // and the empty fourth step reads ~. With velocities 63 64 70 76 sorted, the expected median
    // is the upper middle value 70; 64 and 76 lie within 6 and read plain, while 63 lies 7 below
    // and keeps ^63.
    const ImportCase cases[] = {
        { "quarter notes fill a bar",
          { { 0, 1, 60 }, { 1, 1, 64 }, { 2, 1, 67 }, { 3, 1, 72 } },
          "c3 e3 g3 c4",
          2,
          100 },
        { "a 2.5-beat span takes a 4-beat cycle",
          { { 0, 0.5, 60 }, { 1, 0.5, 62 }, { 2, 0.5, 64 } },
          "c3:0.5 d3:0.5 e3:0.5 ~",
          2,
          100 },
        { "one beat of sixteenths", evenly (4, 0.25, 0.25), "c3 c3 c3 c3", 0, 100 },
        { "eight beats of half notes", evenly (4, 2.0, 2.0), "c3 c3 c3 c3", 3, 100 },
        { "eighth-note triplets choose twelve steps", evenly (12, 4.0 / 12.0, 1.0 / 6.0, 62),
          "[d3:0.5 d3:0.5 d3:0.5 d3:0.5] [d3:0.5 d3:0.5 d3:0.5 d3:0.5] [d3:0.5 d3:0.5 d3:0.5 d3:0.5]", 2, 100 },
        { "freely played notes choose sixty-four steps",
          { { 0, 0.25, 60 }, { 1.37, 0.25, 62 }, { 2.91, 0.25, 64 } },
          "c3 ~ ~ ~ ~ [~ d3:2] ~ ~ ~ ~ ~ [~ ~ ~ e3:4] ~ ~ ~ ~",
          2,
          100 },
        { "lengths stop at eight steps", { { 0, 3.5, 60 }, { 0.3, 0.25, 62 } }, "[c3:8 d3:0.75 ~ ~] ~ ~", 2, 100 },
        { "velocities 90 100 100 127 have median 100",
          { { 0, 1, 60, 90 }, { 1, 1, 60, 100 }, { 2, 1, 60, 127 }, { 3, 1, 60, 100 } },
          "c3^90 c3 c3^127 c3",
          2,
          100 },
        { "velocities within 6 of the median stay relative",
          { { 0, 1, 60, 70 }, { 1, 1, 60, 76 }, { 2, 1, 60, 64 }, { 3, 1, 60, 63 } },
          "c3 c3 c3 c3^63",
          2,
          70 },
        { "a note without a note-off lasts a quarter beat", { { 0, -1, 60 }, { 2, 1, 64 } }, "c3:0.25 ~ e3 ~", 2, 100 },
        { "lengths round to quarter steps",
          { { 0, 0.6, 60 }, { 1, 1.9, 62 }, { 3, 0.1, 64 } },
          "c3:0.5 d3:2 ~ e3:0.25",
          2,
          100 },
        { "drums on channel 10 read as drum words",
          { { 0, 0.5, 36, 100, drums },
            { 1, 0.5, 38, 100, drums },
            { 2, 0.5, 36, 100, drums },
            { 3, 0.5, 38, 100, drums } },
          "bd:0.5 sn:0.5 bd:0.5 sn:0.5",
          2,
          100 },
        { "notes starting together stack",
          { { 0, 1, 60 }, { 0, 1, 64 }, { 0, 1, 67 }, { 2, 1, 65 } },
          "[c3, e3, g3] ~ f3 ~",
          2,
          100 },
        { "a velocity 0 note-on is no note", { { 0, 1, 60 }, { 1, 1, 62, 0 }, { 2, 1, 64 } }, "c3 ~ e3 ~", 2, 100 },
        // A clip that begins with a rest keeps it.
        { "a clip that begins with a rest", { { 1, 1, 60 }, { 2, 1, 62 }, { 3, 1, 64 } }, "~ c3 d3 e3", 2, 100 },
        { "a clip far into its file starts at its first note",
          { { 40, 1, 60 }, { 41, 1, 62 }, { 42, 1, 64 }, { 43, 1, 65 } },
          "c3 d3 e3 f3",
          2,
          100 },
        { "a 16.5-beat clip takes the 16-beat cycle",
          { { 0, 4, 60 }, { 8, 4, 62 }, { 14, 2.5, 64 } },
          "c3:0.5 [d3:2 ~ ~ e3:1.25]",
          4,
          100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only this test checks velocity, because expectReadAs checks error, text and cycle.
        EXPECT_EQ (expectReadAs (c).velocity, c.velocity);
    }
}

// A grid the notes lie on exactly is the one the clip was written on, even where a coarser grid
// holds them within a quarter step; played notes take the coarsest grid that holds them within a
// quarter step without putting two of them on one step that a finer grid keeps apart.
TEST_F (MidiClipImport, ChoosesTheGridTheNotesLieOnAndNeverMergesNotesAFinerGridKeepsApart)
{
    // In the late-chord row, 0.02 beats is well inside a quarter step of the downbeat, so e3 joins
    // c3 in one chord. In the fifth-of-a-beat row, 0.9 and 1.1 would meet on beat 1 of a coarse
    // grid, so a finer grid is expected.
    const ImportCase cases[] = {
        { "a note a quarter beat before the beat stays before it",
          { { 0, 0.25, 60 }, { 1, 0.25, 62 }, { 1.75, 0.25, 64 }, { 2, 0.25, 65 }, { 3, 0.25, 67 } },
          "c3:0.25 [d3 ~ ~ e3] f3:0.25 g3:0.25",
          2,
          100 },
        { "a sixteenth on the sixth step stays there",
          { { 0, 0.25, 60 }, { 1.25, 0.25, 62 } },
          "c3:0.25 [~ d3 ~ ~]",
          1,
          100 },
        { "sixteenth-note triplets stay in place",
          { { 0, 1.0 / 6.0, 60 }, { 7.0 / 6.0, 1.0 / 6.0, 62 } },
          "c3:0.25 [~ ~ ~ d3] ~",
          1,
          100 },
        { "played notes a fifth of a beat apart stay apart",
          { { 0, 0.25, 60 }, { 0.9, 0.25, 62 }, { 1.1, 0.25, 64 }, { 2, 0.25, 65 }, { 3, 0.25, 67 } },
          "c3:0.5 [~ ~ ~ d3:2] [~ e3:2 ~ ~] ~ f3:0.5 ~ g3:0.5 ~",
          2,
          100 },
        { "a chord played a little late stays one chord",
          { { 0, 1, 60 }, { 0.02, 0.98, 64 }, { 1, 1, 62 }, { 2, 1, 64 }, { 3, 1, 65 } },
          "[c3, e3] d3 e3 f3",
          2,
          100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectReadAs (c);
    }
}

// Past its 2048 notes an import reads nothing more, and says how many it left out.
TEST_F (MidiClipImport, SaysHowManyNotesItLeftOut)
{
    // Each pair is a note count and how many the import should report as left out; 2100 - 2048 =
    // 52.
    const std::pair<int, int> cases[] = { { 16, 0 }, { 2048, 0 }, { 2049, 1 }, { 2100, 52 } }; // notes, left out

    for (const auto& [count, leftOut] : cases)
    {
        SCOPED_TRACE (count);
        std::vector<Written> notes;
        for (int i = 0; i < count; ++i)
            notes.push_back ({ (i % 16) * 0.25, 0.25, 24 + i % 100 });

        const auto imported = read (fileOf (notes));
        EXPECT_EQ (imported.error, "");
        // Text is still produced from the notes that were kept.
        EXPECT_FALSE (imported.text.isEmpty());
        EXPECT_EQ (imported.leftOut, leftOut);
    }
}

TEST_F (MidiClipImport, ReadsTypeZeroFilesAndNotesFromEveryTrack)
{
    EXPECT_EQ (read (fileOf ({ { 0, 1, 60 }, { 1, 1, 64 } }, 0)).text, "c3:2 ~ e3:2 ~");

    juce::MidiFile midi;
    // Here a quarter note is 96 ticks, so 192 is beat 2; the expected text holds only if ticks are
    // read against this file's own division.
    midi.setTicksPerQuarterNote (96);
    for (const int note : { 60, 67 })
    {
        juce::MidiMessageSequence track;
        // Each pitch goes in its own track, c3 on beat 0 and g3 on beat 2, each one beat long.
        track.addEvent (juce::MidiMessage::noteOn (1, note, juce::uint8 (100)), note == 60 ? 0.0 : 192.0);
        track.addEvent (juce::MidiMessage::noteOff (1, note), note == 60 ? 96.0 : 288.0);
        midi.addTrack (track);
    }
    EXPECT_EQ (read (write (midi)).text, "c3 ~ g3 ~");
}

// Notes past the longest cycle would fold onto its first step; the clip is refused instead.
TEST_F (MidiClipImport, AClipLongerThanTheLongestCycleSaysSo)
{
    // The first clip has a note starting at beat 16 and the second runs twenty one-beat notes;
    // both go past 16 beats.
    for (const auto& notes : { std::vector<Written>{ { 0, 1, 60 }, { 16, 1, 62 } }, evenly (20, 1.0, 1.0) })
    {
        const auto imported = read (fileOf (notes));
        EXPECT_EQ (imported.error, "that clip is longer than 16 beats, which Ostinel cannot read as one cycle");
        EXPECT_EQ (imported.text, "");
        // A refused clip still reports the default cycle 2 and velocity 100.
        EXPECT_EQ (imported.cycle, 2);
        EXPECT_EQ (imported.velocity, 100);
    }
}

// The cycle choices are counted in the bars the player plays, in the signature the host gave last.
TEST_F (MidiClipImport, CountsItsCyclesInTheBarsOfTheHostsSignature)
{
    struct Case
    {
        int numerator;
        int denominator;
        std::vector<Written> notes;
        const char* text;
        int cycle;
        const char* error;
    };
    // In 3/4 a bar is three quarter notes, so three of them fill one bar at cycle 2, and a note at
    // beat 4 needs two bars, cycle 3. The longest cycle is four bars: 4 × 3 = 12 beats in 3/4 and
    // 4 × 3.5 = 14 in 7/8.
    const Case cases[] = {
        { 3, 4, { { 0, 1, 60 }, { 1, 1, 62 }, { 2, 1, 64 } }, "c3 d3 e3", 2, "" },
        { 6, 8, { { 0, 1.5, 60 }, { 1.5, 1.5, 62 } }, "c3:2 ~ d3:2 ~", 2, "" },
        { 3, 4, { { 0, 1, 60 }, { 4, 1, 62 }, { 5, 1, 64 } }, "c3:0.5 ~ [d3 e3]", 3, "" },
        { 3, 4, { { 0, 1, 60 }, { 12, 1, 62 } }, "", 2, "that clip is longer than 12 beats, which Ostinel cannot read as one cycle" },
        { 7, 8, { { 0, 1, 60 }, { 14, 1, 62 } }, "", 2, "that clip is longer than 14 beats, which Ostinel cannot read as one cycle" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numerator) + "/" + juce::String (c.denominator));
        // The signature is heard before the read; each row sets its own because the last one heard
        // carries over.
        hearTimeSignature (processor, c.numerator, c.denominator);
        const auto imported = read (fileOf (c.notes));
        EXPECT_EQ (imported.error, c.error);
        EXPECT_EQ (imported.text, c.text);
        EXPECT_EQ (imported.cycle, c.cycle);
    }
}

TEST_F (MidiClipImport, GivesItsMessagesAndDefaultsForWhatItCannotRead)
{
    // Never created, so it is a path with no file behind it.
    const auto missing = folder.getFile().getChildFile ("missing.mid");
    const auto empty = folder.getFile().getChildFile ("empty.mid");
    const auto text = folder.getFile().getChildFile ("text.mid");
    // A file of zero bytes.
    ASSERT_TRUE (empty.create().wasOk());
    ASSERT_TRUE (text.replaceWithText ("c3 e3 g3"));

    juce::MidiFile smpte;
    // 25 frames of 40 ticks: the division's high byte is -25. Set as a whole, because JUCE's
    // setSmpteTimeFormat shifts a negative number left, which the sanitizer run rejects.
    smpte.setTicksPerQuarterNote (-25 * 256 + 40);
    juce::MidiMessageSequence smpteTrack;
    smpteTrack.addEvent (juce::MidiMessage::noteOn (1, 60, juce::uint8 (100)), 0.0);
    // With a timed division, 500 here is not a count of quarter-note ticks.
    smpteTrack.addEvent (juce::MidiMessage::noteOff (1, 60), 500.0);
    smpte.addTrack (smpteTrack);

    juce::MidiFile tempoOnly;
    tempoOnly.setTicksPerQuarterNote (480);
    juce::MidiMessageSequence tempoTrack;
    // A file with a tempo event and no note events.
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    tempoOnly.addTrack (tempoTrack);

    // The last row writes only a velocity-0 note-on, which counts as no note.
    const std::pair<juce::File, const char*> cases[] = {
        { missing, "that file is not MIDI" },
        { empty, "that file is not MIDI" },
        { text, "that file is not MIDI" },
        { write (smpte), "that MIDI file is timed in SMPTE, which Ostinel cannot read" },
        { write (tempoOnly), "there are no notes in that file" },
        { fileOf ({ { 0, 1, 60, 0 } }), "there are no notes in that file" },
    };

    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE (file.getFileName());
        const auto imported = read (file);
        EXPECT_EQ (imported.error, message);
        EXPECT_EQ (imported.text, "");
        EXPECT_EQ (imported.cycle, 2);
        EXPECT_EQ (imported.velocity, 100);
    }
}
} // namespace
} // namespace ostinel::test
