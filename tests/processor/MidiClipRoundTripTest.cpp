/*
 * Checks that a clip the processor exports as MIDI comes back with the same notes. The clip is
 * imported as notation, installed in a fresh processor and exported again. noteOnsOf reduces a
 * clip read with readWithMido to sorted tuples of tick, channel, note and velocity, so two clips
 * are compared without regard to event order or note-offs. install applies what an import returns,
 * and expectComesBackWhole runs the whole path: write, import, install, write again. Tests built
 * with OSTINEL_CLIP_TOOL also run a command-line tool as a child process and check its exit codes,
 * its output and the files it writes.
 */
#include "ClipNotes.h"
#include "IndependentMidiReader.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>

namespace ostinel::test
{
namespace
{
using NoteOn = std::tuple<int64_t, int, int, int>; // tick, channel, note, velocity

// A failed read fails the test but still returns whatever notes notesOfClip gives.
std::vector<NoteOn> noteOnsOf (const MidiReadBack& read)
{
    EXPECT_TRUE (read.ok) << read.error;
    std::vector<NoteOn> ons;
    for (const auto& n : notesOfClip (read))
        ons.emplace_back (n.on, n.channel, n.note, n.velocity);
    // Tuples sort by tick first, then channel, note and velocity, so the notes of a chord compare
    // equal in any order.
    std::sort (ons.begin(), ons.end());
    return ons;
}

std::vector<NoteOn> noteOnsOf (const juce::File& clip)
{
    return noteOnsOf (readWithMido (clip));
}

// What installing an imported clip sets, with no undo history to keep here.
void install (OstinelProcessor& processor, const Imported& imported)
{
    // Cycle and velocity come from the import, and gate is set to 1, the top of its 0.05 to 1
    // range; note-offs are not compared, so gate changes nothing that is checked.
    ProcessorFixture::setParameterOf (processor, "cycle", float (imported.cycle));
    ProcessorFixture::setParameterOf (processor, "velocity", float (imported.velocity));
    ProcessorFixture::setParameterOf (processor, "gate", 1.0f);
    // The pattern is set after the parameters it is played under.
    processor.setPattern (imported.text);
}

// Reads the writer's clip back as notation into a new processor, which first hears the host's
// signature when one is given, and expects that processor's clip to hold the same note-ons.
void expectComesBackWhole (OstinelProcessor& writer, std::optional<std::pair<int, int>> signature = std::nullopt)
{
    const auto original = noteOnsOf (writer.writeMidiClip());
    ASSERT_FALSE (original.empty());

    // A second writeMidiClip gives the file the import reads, so the test relies on both calls
    // writing the same notes.
    const auto imported = writer.textFromMidi (writer.writeMidiClip());
    ASSERT_EQ (imported.error, "");

    // A fresh processor, so only the imported text and the parameters install sets carry over from
    // the writer.
    OstinelProcessor reader;
    if (signature)
        hearTimeSignature (reader, signature->first, signature->second);
    // Stops the test with the imported text shown when that text does not compile.
    ASSERT_TRUE (reader.compileText (imported.text).ok) << imported.text;
    install (reader, imported);
    EXPECT_EQ (noteOnsOf (reader.writeMidiClip()), original) << imported.text;
}

// Adds nothing to ProcessorFixture; it only gives these tests their own name.
class MidiClipRoundTrip : public ProcessorFixture
{
};

// A clip read back as notation plays the notes it was written from.
TEST_F (MidiClipRoundTrip, ExportThenImportKeepsTheNoteOns)
{
    // Each pair is a pattern and the cycle choice index handed to restartWith.
    const std::pair<const char*, float> cases[] = {
        { "[bd ~ sn [~ bd], hh*8, ~ ~ ~ [~ oh]]", 2.0f },
        { "0 2 4 [5 4] 2 ~ 0^ [~ 4.]", 2.0f },
        { "c3'maj7 ~ [f3'min e3] ~", 2.0f },
        { "~ [e3 g3] ~ a3", 1.0f },
        { "a3 [c4 e4] <g3 b3> ~", 3.0f },
    };

    for (const auto& [pattern, cycle] : cases)
    {
        SCOPED_TRACE (pattern);
        // ASSERT ends the test at the first pattern that does not start.
        ASSERT_TRUE (restartWith (pattern, cycle));
        expectComesBackWhole (*processor);
    }
}

struct GridCase
{
    const char* pattern;
    float cycle;
};

// Any pattern on a grid of up to sixteen steps, or of triplets, comes back note for note,
// whatever a coarser grid would hold within a quarter step.
TEST_F (MidiClipRoundTrip, ClipsOnGridsOfUpToSixteenStepsOrTripletsComeBackWhole)
{
    const GridCase cases[] = {
        { "bd ~ sn [~ bd] bd ~ sn ~", 2.0f },
        { "bd ~ ~ ~ ~ sn ~ ~ ~ ~ bd ~ sn ~ ~ bd", 2.0f },
        { "[~ hh]*8", 2.0f },
        { "c3 [~ e3] ~ [g3 ~ ~ c4]", 2.0f },
        { "[c3, e3] ~ [~ g3] ~", 2.0f },
        { "bd sn ~", 2.0f },
        { "c3 ~ e3 g3 ~ c4", 2.0f },
        { "[c3 ~ e3] [~ g3 ~] [c4 ~ ~] [~ ~ e3]", 2.0f },
        { "[bd ~ ~ ~ ~ sn]*4", 2.0f },
        { "[a3 b3] [c4 d4 e4]", 2.0f },
        { "~ c3", 0.0f },
        { "[bd sn]*4", 0.0f },
        { "bd ~ ~ sn ~ ~ ~ bd ~ ~ sn ~ ~ ~ ~ ~", 4.0f },
        { "0 ~ [2 ~ ~ 4] ~ 2 [~ 0] ~ ~", 3.0f },
    };

    // Each clip is kept aside so that the reader reads them all at once.
    struct Folder
    {
        // createTempFile gives an unused path; the constructor makes it a directory and the
        // destructor removes it with every kept clip.
        juce::File path = juce::File::createTempFile ("clips");
        Folder() { path.createDirectory(); }
        ~Folder() { path.deleteRecursively(); }
    } folder;
    // Names use the case's index, taken from texts.size() before the push, so a case's original
    // and read-back files share a number.
    const auto keep = [&folder] (const juce::File& clip, const juce::String& name)
    {
        const auto kept = folder.path.getChildFile (name + ".mid");
        EXPECT_TRUE (clip.copyFileTo (kept));
        return kept;
    };

    // The three vectors grow together, one entry per case, and are read in parallel below.
    std::vector<juce::File> originals, readBack;
    std::vector<juce::String> texts;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        ASSERT_TRUE (restartWith (c.pattern, c.cycle));
        const auto clip = processor->writeMidiClip();
        const auto imported = processor->textFromMidi (clip);
        ASSERT_EQ (imported.error, "");

        OstinelProcessor reader;
        ASSERT_TRUE (reader.compileText (imported.text).ok) << imported.text;
        install (reader, imported);
        originals.push_back (keep (clip, "original " + juce::String (texts.size())));
        readBack.push_back (keep (reader.writeMidiClip(), "read back " + juce::String (texts.size())));
        texts.push_back (imported.text);
    }

    // The loop below pairs results by index, so the clips must come back in the order the files
    // were given.
    const auto originalClips = readAllWithMido (originals);
    const auto readBackClips = readAllWithMido (readBack);
    // texts.size() equals the number of cases here, because any ASSERT failure above ends the test
    // first.
    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE (cases[i].pattern);
        const auto original = noteOnsOf (originalClips[i]);
        EXPECT_FALSE (original.empty());
        EXPECT_EQ (noteOnsOf (readBackClips[i]), original) << texts[i];
    }
}

// In a host counting 3/4 or 6/8, a clip exported there and read back there plays the same notes.
TEST_F (MidiClipRoundTrip, ClipsComeBackWholeInTheHostsSignature)
{
    // Each case gives a signature, a pattern and a cycle choice; in 6/8 a bar is three quarter
    // notes.
    const std::tuple<int, int, const char*, float> cases[] = {
        { 3, 4, "bd sn sn", 2.0f },
        { 3, 4, "c3 [e3 g3] <c4 b3>", 3.0f },
        { 6, 8, "[bd ~ ~ sn ~ ~, hh*6]", 2.0f },
        { 6, 8, "c3 ~ e3 [g3 ~ ~ e3]", 4.0f },
    };

    for (const auto& [numerator, denominator, pattern, cycle] : cases)
    {
        SCOPED_TRACE (juce::String (numerator) + "/" + juce::String (denominator) + " " + pattern);
        restart();
        // The signature is heard before the cycle and pattern are set.
        hearTimeSignature (*processor, numerator, denominator);
        setParameter ("cycle", cycle);
        processor->setPattern (pattern);
        // The reader hears the same signature, so a cycle counted in bars means the same length on
        // both sides.
        expectComesBackWhole (*processor, std::pair { numerator, denominator });
    }
}

#ifdef OSTINEL_CLIP_TOOL
struct ToolRun
{
    int exitCode;
    juce::String output;
};

// Runs the tool with the given arguments and collects the chosen streams, by default standard
// output only, then returns the exit code with that output.
ToolRun runTool (const juce::StringArray& arguments, int streams = juce::ChildProcess::wantStdOut)
{
    juce::ChildProcess tool;
    // OSTINEL_CLIP_TOOL holds the tool's path, which is the first element of the command.
    juce::StringArray command{ OSTINEL_CLIP_TOOL };
    command.addArray (arguments);
    EXPECT_TRUE (tool.start (command, streams));
    const auto output = tool.readAllProcessOutput();
    // -1 waits with no timeout.
    tool.waitForProcessToFinish (-1);
    return { int (tool.getExitCode()), output };
}

TEST_F (MidiClipRoundTrip, TheClipToolWritesAndReadsClips)
{
    juce::TemporaryFile clip (".mid");
    const auto path = clip.getFile().getFullPathName();

    // At 90 bpm a quarter note lasts 60,000,000 / 90 = 666,666 microseconds, the tempo the file is
    // expected to carry.
    const auto exported = runTool ({ "export", "--bpm", "90", "--cycle", "1", "c3 ~ e3 ~", path });
    ASSERT_EQ (exported.exitCode, 0) << exported.output;
    const auto read = readWithMido (clip.getFile());
    ASSERT_EQ (read.ofKind ("set_tempo").size(), 1u);
    EXPECT_EQ (read.ofKind ("set_tempo")[0].data1, 666666);
    // Cycle 1 is two beats, so at 960 ticks per quarter note the track is expected to end at 1920.
    EXPECT_EQ (endOfTrack (read, 1), 2 * 960);

    const auto imported = runTool ({ "import", path });
    EXPECT_EQ (imported.exitCode, 0);
    // The default gate of 0.5 makes each half-beat step sound for half a step, which reads back as
    // :0.5.
    EXPECT_EQ (imported.output.trim(), "c3:0.5 ~ e3:0.5 ~");

    juce::TemporaryFile notMidi (".mid");
    ASSERT_TRUE (notMidi.getFile().replaceWithText ("c3 e3"));
    const auto refused = runTool ({ "import", notMidi.getFile().getFullPathName() },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.output.contains ("error that file is not MIDI")) << refused.output;

    // An unclosed bracket exits with 1, while a malformed --signature below exits with 2.
    EXPECT_EQ (runTool ({ "export", "c3 [", path }).exitCode, 1);
}

// The kick a quarter beat before the third beat comes back there, not on top of the next kick.
TEST_F (MidiClipRoundTrip, TheClipToolReadsAKickBeforeTheBeatBackInPlace)
{
    juce::TemporaryFile clip (".mid");
    const auto path = clip.getFile().getFullPathName();
    ASSERT_EQ (runTool ({ "export", "bd ~ sn [~ bd] bd ~ sn ~", path }).exitCode, 0);

    std::vector<int64_t> ticks;
    for (const auto& n : notesOfClip (readWithMido (clip.getFile())))
        ticks.push_back (n.on);
    // Eight steps of 480 ticks: bd on 0, sn on 960, the half-step bd at 1440 + 240 = 1680, bd on
    // 1920 and sn on 2880.
    EXPECT_EQ (ticks, (std::vector<int64_t> { 0, 960, 1680, 1920, 2880 }));

    const auto imported = runTool ({ "import", path });
    EXPECT_EQ (imported.exitCode, 0);
    // The kick at 1680 is a quarter beat before 1920, so it reads as the last of four steps in
    // beat 2 and does not merge with the kick on 1920.
    EXPECT_EQ (imported.output.trim(), "bd:0.25 [sn ~ ~ bd:0.5] bd:0.25 sn:0.25");
}

TEST_F (MidiClipRoundTrip, TheClipToolWritesInTheSignatureItIsGiven)
{
    juce::TemporaryFile clip (".mid");
    const auto path = clip.getFile().getFullPathName();
    ASSERT_EQ (runTool ({ "export", "--signature", "6/8", "bd ~ sn [~ bd] bd ~", path }).exitCode, 0);

    const auto read = readWithMido (clip.getFile());
    const auto signature = read.ofKind ("time_signature");
    ASSERT_EQ (signature.size(), 1u);
    EXPECT_EQ (signature[0].data1, 6);
    EXPECT_EQ (signature[0].data2, 8);
    // A 6/8 bar is three quarter notes, so the default one-bar cycle ends the track at 3 × 960.
    EXPECT_EQ (endOfTrack (read, 1), 3 * 960);

    // Each form exits with 2: no slash, a zero denominator, a zero numerator, a non-number and
    // three parts.
    for (const char* wrong : { "6", "6/0", "0/8", "a/8", "6/8/2" })
        EXPECT_EQ (runTool ({ "export", "--signature", wrong, "x", path }).exitCode, 2) << wrong;
}

// An import that left notes out prints the notation and says how many on standard error.
TEST_F (MidiClipRoundTrip, TheClipToolWarnsOfNotesAnImportLeftOut)
{
    // The same layout as SaysHowManyNotesItLeftOut at 120 ticks per sixteenth: 2100 notes, 52 of
    // them past the limit.
    juce::MidiMessageSequence track;
    for (int i = 0; i < 2100; ++i)
    {
        const double tick = (i % 16) * 120.0;
        track.addEvent (juce::MidiMessage::noteOn (1, 24 + i % 100, juce::uint8 (100)), tick);
        track.addEvent (juce::MidiMessage::noteOff (1, 24 + i % 100), tick + 120.0);
    }
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    juce::TemporaryFile crowded (".mid");
    {
        juce::FileOutputStream out (crowded.getFile());
        ASSERT_TRUE (midi.writeTo (out));
    }
    const auto path = crowded.getFile().getFullPathName();

    const auto notation = runTool ({ "import", path });
    EXPECT_EQ (notation.exitCode, 0);
    // With only standard output kept, the warning is absent, which shows it goes to standard
    // error.
    EXPECT_FALSE (notation.output.contains ("warning"));

    const auto both = runTool ({ "import", path }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    EXPECT_EQ (both.exitCode, 0);
    EXPECT_TRUE (both.output.contains ("warning 52 notes past the first 2048 were left out\n")) << both.output;
    // The notation is still printed in full beside the warning.
    EXPECT_TRUE (both.output.contains (notation.output.trim())) << both.output;
}
#endif
} // namespace
} // namespace ostinel::test
