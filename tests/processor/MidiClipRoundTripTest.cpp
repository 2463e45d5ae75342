#include "ClipNotes.h"
#include "IndependentMidiReader.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace ostinel::test
{
namespace
{
using NoteOn = std::tuple<int64_t, int, int, int>; // tick, channel, note, velocity

std::vector<NoteOn> noteOnsOf (const juce::File& clip)
{
    const auto read = readWithMido (clip);
    EXPECT_TRUE (read.ok) << read.error;
    std::vector<NoteOn> ons;
    for (const auto& n : notesOfClip (read))
        ons.emplace_back (n.on, n.channel, n.note, n.velocity);
    std::sort (ons.begin(), ons.end());
    return ons;
}

// What installing an imported clip sets, with no undo history to keep here.
void install (OstinelProcessor& processor, const Imported& imported)
{
    ProcessorFixture::setParameterOf (processor, "cycle", float (imported.cycle));
    ProcessorFixture::setParameterOf (processor, "velocity", float (imported.velocity));
    ProcessorFixture::setParameterOf (processor, "gate", 1.0f);
    processor.setPattern (imported.text);
}

class MidiClipRoundTrip : public ProcessorFixture
{
};

// A clip read back as notation plays the notes it was written from.
TEST_F (MidiClipRoundTrip, ExportThenImportKeepsTheNoteOns)
{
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
        restart();
        setParameter ("cycle", cycle);
        ASSERT_TRUE (processor->compileText (pattern).ok);
        processor->setPattern (pattern);
        const auto original = noteOnsOf (processor->writeMidiClip());
        ASSERT_FALSE (original.empty());

        const auto imported = processor->textFromMidi (processor->writeMidiClip());
        ASSERT_EQ (imported.error, "");

        OstinelProcessor reader;
        ASSERT_TRUE (reader.compileText (imported.text).ok) << imported.text;
        install (reader, imported);
        EXPECT_EQ (noteOnsOf (reader.writeMidiClip()), original) << imported.text;
    }
}

#ifdef OSTINEL_CLIP_TOOL
struct ToolRun
{
    int exitCode;
    juce::String output;
};

ToolRun runTool (const juce::StringArray& arguments, int streams = juce::ChildProcess::wantStdOut)
{
    juce::ChildProcess tool;
    juce::StringArray command{ OSTINEL_CLIP_TOOL };
    command.addArray (arguments);
    EXPECT_TRUE (tool.start (command, streams));
    const auto output = tool.readAllProcessOutput();
    tool.waitForProcessToFinish (-1);
    return { int (tool.getExitCode()), output };
}

TEST_F (MidiClipRoundTrip, TheClipToolWritesAndReadsClips)
{
    juce::TemporaryFile clip (".mid");
    const auto path = clip.getFile().getFullPathName();

    const auto exported = runTool ({ "export", "--bpm", "90", "--cycle", "1", "c3 ~ e3 ~", path });
    ASSERT_EQ (exported.exitCode, 0) << exported.output;
    const auto read = readWithMido (clip.getFile());
    ASSERT_EQ (read.ofKind ("set_tempo").size(), 1u);
    EXPECT_EQ (read.ofKind ("set_tempo")[0].data1, 666666);
    EXPECT_EQ (endOfTrack (read, 1), 2 * 960);

    const auto imported = runTool ({ "import", path });
    EXPECT_EQ (imported.exitCode, 0);
    EXPECT_EQ (imported.output.trim(), "c3:0.5 ~ e3:0.5 ~");

    juce::TemporaryFile notMidi (".mid");
    ASSERT_TRUE (notMidi.getFile().replaceWithText ("c3 e3"));
    const auto refused = runTool ({ "import", notMidi.getFile().getFullPathName() },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.output.contains ("error that file is not MIDI")) << refused.output;

    EXPECT_EQ (runTool ({ "export", "c3 [", path }).exitCode, 1);
}
#endif
} // namespace
} // namespace ostinel::test
