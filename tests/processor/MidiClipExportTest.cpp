#include "ClipNotes.h"
#include "IndependentMidiReader.h"
#include "ProcessorFixture.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace ostinel::test
{
namespace
{
constexpr int64_t ticksPerCycle = 4 * 960;
constexpr double ticksPerSample = 2.0 * 960.0 / ProcessorFixture::rate; // 120 bpm

class MidiClipExport : public ProcessorFixture
{
public:
    MidiReadBack exportAndRead()
    {
        const auto file = processor->writeMidiClip();
        EXPECT_TRUE (file.existsAsFile());
        auto clip = readWithMido (file);
        EXPECT_TRUE (clip.ok) << clip.error;
        return clip;
    }

    // The clip holds every note played, to a tick, and no other.
    static void expectClipHolds (const std::vector<HeardNote>& played, const MidiReadBack& clip)
    {
        expectSameNotes (played, notesOfClip (clip));
    }

    static void expectSameNotes (const std::vector<HeardNote>& played, const std::vector<HeardNote>& held)
    {
        const auto notesLeft = unmatched (played, held,
                                          [] (const HeardNote& a, const HeardNote& b)
                                          {
                                              return a.channel == b.channel && a.note == b.note &&
                                                     a.velocity == b.velocity && within (a.on, b.on, 1) &&
                                                     within (a.off, b.off, 1);
                                          });
        EXPECT_TRUE (notesLeft.empty()) << ::testing::PrintToString (notesLeft);
    }

    // Every note of a clip ends after it starts, inside the clip, and before its note sounds again.
    static void expectNotesEndInOrder (const MidiReadBack& clip)
    {
        const auto end = endOfTrack (clip, 1);
        const auto notes = notesOfClip (clip);
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_GT (notes[i].off, notes[i].on) << notes[i];
            EXPECT_LE (notes[i].off, end) << notes[i];
            for (size_t j = i + 1; j < notes.size(); ++j)
            {
                if (notes[j].channel == notes[i].channel && notes[j].note == notes[i].note)
                {
                    EXPECT_TRUE (notes[j].on >= notes[i].off || notes[i].on >= notes[j].off)
                        << notes[i] << " / " << notes[j];
                }
            }
        }
    }
};

struct PlayedCase
{
    const char* name;
    const char* pattern;
    std::vector<std::pair<const char*, float>> settings;
};

// The clip holds what the processor sends for the same pattern and settings, feel included.
TEST_F (MidiClipExport, HoldsWhatTheProcessorPlays)
{
    const PlayedCase cases[] = {
        { "drums with a swing groove", "[bd ~ sn [~ bd], hh*8]", { { "swing", 0.7f }, { "gate", 0.8f } } },
        { "degrees over three cycles with varying drift and humanise",
          "<0 2 4> [3 5^ 0. ~]",
          { { "cycle", 1.0f },
            { "drift", 0.6f },
            { "driftvary", 1.0f },
            { "humanise", 0.5f },
            { "channel", 3.0f },
            { "velocity", 90.0f } } },
        { "voiced chords",
          "c3'maj7 ~ [f3'min7 g3'7] ~",
          { { "voicing", 2.0f }, { "inversion", 1.0f }, { "gate", 1.0f } } },
        { "degrees counted from a chords line", "chords = <a2'min f2'maj>\n0 2 4 [2 0]", { { "gate", 0.3f } } },
        { "long notes cut where their pitch starts again",
          "c3:4 ~ c3:3 [c3 e3]:2 ~ [c3, c3] e3:6 e3",
          { { "gate", 1.0f } } },
        { "event channels and controllers",
          "[c3 e3, channel(4, bd*2), cc(1, ramp(30, 120, x*4))]",
          { { "drumchannel", 11.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart();
        for (const auto& [id, value] : c.settings)
            setParameter (id, value);
        processor->setPattern (c.pattern);
        ASSERT_TRUE (processor->compileText (c.pattern).ok);

        const auto clip = exportAndRead();
        const auto loopTicks = endOfTrack (clip, 1);
        ASSERT_GT (loopTicks, 1);

        // One cycle more than the loop, for the notes that sound on past its end.
        const auto played = processFor (int64_t (double (loopTicks + ticksPerCycle) / ticksPerSample));

        const auto expectedNotes = notesPlayed (played, ticksPerSample, loopTicks);
        ASSERT_FALSE (expectedNotes.empty());
        expectClipHolds (expectedNotes, clip);

        const auto controllersLeft =
            unmatched (controllersPlayed (played, ticksPerSample, loopTicks), controllersOfClip (clip),
                       [] (const HeardController& a, const HeardController& b) {
                           return a.channel == b.channel && a.controller == b.controller && a.value == b.value &&
                                  within (a.tick, b.tick, 1);
                       });
        EXPECT_TRUE (controllersLeft.empty()) << ::testing::PrintToString (controllersLeft);

        expectNotesEndInOrder (clip);
    }
}

TEST_F (MidiClipExport, IsATypeOneFileWithATempoTrackAndANoteTrack)
{
    processor->setPattern ("c3 e3");
    const auto clip = exportAndRead();

    EXPECT_EQ (clip.type, 1);
    EXPECT_EQ (clip.tracks, 2);
    EXPECT_EQ (clip.ticksPerQuarterNote, 960);

    const auto tempo = clip.ofKind ("set_tempo");
    ASSERT_EQ (tempo.size(), 1u);
    EXPECT_EQ (tempo[0].track, 0);
    EXPECT_EQ (tempo[0].tick, 0);
    EXPECT_EQ (tempo[0].data1, 500000);
    EXPECT_EQ (endOfTrack (clip, 0), 0);

    // Before any block the player counts bars of 4/4.
    const auto signature = clip.ofKind ("time_signature");
    ASSERT_EQ (signature.size(), 1u);
    EXPECT_EQ (signature[0].track, 0);
    EXPECT_EQ (signature[0].tick, 0);
    EXPECT_EQ (signature[0].data1, 4);
    EXPECT_EQ (signature[0].data2, 4);

    for (const auto& m : clip.messages)
    {
        if (m.kind != "set_tempo" && m.kind != "time_signature" && m.kind != "end_of_track")
        {
            EXPECT_EQ (m.track, 1) << m.kind;
        }
    }
}

struct SignatureCase
{
    int numerator;
    int denominator;
    const char* pattern;
    float cycle;
    int64_t loopTicks;
    int clocksPerClick;
};

// In a host counting 3/4 or 6/8, the clip holds the loop as the player plays it there, no longer,
// and says the signature in terms every reader takes alike: 24 clocks a quarter note, eight
// thirty-seconds to it, a click on each beat or, in compound time, on each dotted beat.
TEST_F (MidiClipExport, FollowsTheHostsTimeSignature)
{
    const SignatureCase cases[] = {
        { 3, 4, "bd sn sn", 2.0f, 3 * 960, 24 },
        { 3, 4, "<c3 e3> [g3 b3] c4", 2.0f, 2 * 3 * 960, 24 },
        { 3, 4, "[bd ~ sn, hh*6]", 3.0f, 2 * 3 * 960, 24 },
        { 6, 8, "[bd ~ ~ sn ~ ~, hh*6]", 2.0f, 3 * 960, 36 },
        { 6, 8, "<0 2> [4 5 4] ~", 3.0f, 2 * 2 * 3 * 960, 36 },
        { 7, 8, "c3 e3 g3 e3 c3 e3 g3", 2.0f, 3 * 960 + 480, 12 },
        { 5, 4, "x ~ x x ~", 2.0f, 5 * 960, 24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.numerator) + "/" + juce::String (c.denominator) + " " + c.pattern);
        ASSERT_TRUE (restartWith (c.pattern, c.cycle));
        playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { c.numerator, c.denominator });

        // The loop and the cycle after it, for the notes that sound on past the loop's end.
        const auto played = processFor (int64_t (double (c.loopTicks * 2) / ticksPerSample));
        const auto clip = exportAndRead();
        EXPECT_EQ (endOfTrack (clip, 1), c.loopTicks);

        const auto expectedNotes = notesPlayed (played, ticksPerSample, c.loopTicks);
        ASSERT_FALSE (expectedNotes.empty());
        expectClipHolds (expectedNotes, clip);

        const auto signature = clip.ofKind ("time_signature");
        ASSERT_EQ (signature.size(), 1u);
        EXPECT_EQ (signature[0].track, 0);
        EXPECT_EQ (signature[0].tick, 0);
        EXPECT_EQ (signature[0].data1, c.numerator);
        EXPECT_EQ (signature[0].data2, c.denominator);
        EXPECT_EQ (signature[0].data3, c.clocksPerClick);
        EXPECT_EQ (signature[0].data4, 8);
        expectNotesEndInOrder (clip);
    }
}

// After a change of signature met while playing, a cycle begins at the bar of the change and the
// cycles go on counting; a clip exported then holds what plays from a bar that begins its loop. The
// note on that bar line started before the host told of the change, and lasts as the old bar made it.
TEST_F (MidiClipExport, HoldsWhatPlaysAfterAChangeOfSignature)
{
    struct Case
    {
        const char* pattern;
        double changeAt;  // bar 5, or bar 4 where the fourth cycle begins the loop of three again
        int64_t loopTicks;
        size_t notes;
    };
    const Case cases[] = {
        { "c3 [d3 f3 ~] e3", 16.0, 3 * 960, 4 },
        { "<c3 e3 g3> [d3 f3 ~]", 12.0, 3 * 3 * 960, 9 },
    };
    const auto onlyItsStart = [] (std::vector<HeardNote> notes)
    {
        for (auto& n : notes)
            if (n.on == 0)
                n.off = 1;
        return notes;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        ASSERT_TRUE (restartWith (c.pattern, 2.0f));  // a bar a cycle
        playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        const auto changeSample = std::llround (c.changeAt / 2.0 * rate);

        std::vector<TimedMessage> played;
        while (ppq < c.changeAt + 2.0 * static_cast<double> (c.loopTicks) / 960.0)
        {
            if (ppq >= c.changeAt)
                playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
            for (auto m : process())
                if (m.time >= changeSample)
                {
                    m.time -= changeSample;
                    played.push_back (m);
                }
        }

        const auto clip = exportAndRead();
        EXPECT_EQ (endOfTrack (clip, 1), c.loopTicks);
        const auto expectedNotes = notesPlayed (played, ticksPerSample, c.loopTicks);
        EXPECT_EQ (expectedNotes.size(), c.notes);
        expectSameNotes (onlyItsStart (expectedNotes), onlyItsStart (notesOfClip (clip)));
    }
}

// The player counts a bar of any signature the host gives; a file holds only denominators that
// are powers of two, so the clip keeps the bar's length and leaves out what it cannot write.
TEST_F (MidiClipExport, LeavesOutASignatureAFileCannotHold)
{
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 3 });
    processor->setPattern ("c3 e3");
    process();
    const auto clip = exportAndRead();
    EXPECT_EQ (clip.ofKind ("time_signature").size(), 0u);
    EXPECT_EQ (endOfTrack (clip, 1), 5120); // 16/3 quarter notes
}

TEST_F (MidiClipExport, CarriesTheTempoOfTheLastBlock)
{
    const std::pair<double, int> cases[] = {
        { 120.0, 500000 }, { 90.0, 666666 }, { 240.0, 250000 }, { 2.0, 0xFFFFFF }, // slower than the field can say
    };

    for (const auto& [bpm, value] : cases)
    {
        SCOPED_TRACE (bpm);
        restart();
        setHost (bpm, true);
        processor->setPattern ("c3");
        process();
        const auto tempo = exportAndRead().ofKind ("set_tempo");
        ASSERT_EQ (tempo.size(), 1u);
        EXPECT_EQ (tempo[0].data1, value);
    }
}

// A host loops a clip by its length, so the clip ends where the loop does, rests included.
TEST_F (MidiClipExport, LastsExactlyTheLoop)
{
    struct Case
    {
        const char* pattern;
        float cycle;
        int64_t endTick;
        size_t notes;
    };
    const Case cases[] = {
        { "c3 ~ ~ ~", 2.0f, ticksPerCycle, 1 },
        { "~ c3", 0.0f, 960, 1 },
        { "<c3 e3 g3>", 2.0f, 3 * ticksPerCycle, 3 },
        { "<c3 e3 g3> ~", 1.0f, 3 * 2 * 960, 3 },
        { "<c3 d3 e3 f3 g3 a3 b3 c4 d4 e4>", 2.0f, 8 * ticksPerCycle, 8 }, // at most eight cycles
        { "~", 2.0f, ticksPerCycle, 0 },
        { "", 2.0f, 1, 0 }, // nothing to measure
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        ASSERT_TRUE (restartWith (c.pattern, c.cycle));
        const auto clip = exportAndRead();
        EXPECT_EQ (endOfTrack (clip, 1), c.endTick);
        EXPECT_EQ (notesOfClip (clip).size(), c.notes);
    }
}

TEST_F (MidiClipExport, MeasuresThePatternWaitingToTakeOver)
{
    processor->setPattern ("c3*4");
    processFor (10000);
    processor->setPattern ("<g3 a3 b3>");
    ASSERT_TRUE (processor->player.hasPendingSource());

    const auto notes = notesOfClip (exportAndRead());
    ASSERT_EQ (notes.size(), 3u);
    const int expectedNotes[] = { 67, 69, 71 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (notes[i].note, expectedNotes[i]);
        EXPECT_EQ (notes[i].on, int64_t (i) * ticksPerCycle);
    }
}

TEST_F (MidiClipExport, TwoInstancesWriteTwoFilesAndEachTidiesItsOwn)
{
    processor->setPattern ("c3");
    const auto first = processor->writeMidiClip();

    auto other = std::make_unique<OstinelProcessor>();
    other->setPattern ("e3");
    const auto second = other->writeMidiClip();

    EXPECT_NE (first, second);
    EXPECT_EQ (first.getFileName(), "Ostinel pattern.mid");
    EXPECT_EQ (notesOfClip (readWithMido (first)).at (0).note, 60);
    EXPECT_EQ (notesOfClip (readWithMido (second)).at (0).note, 64);

    // A later export replaces the clip and leaves nothing else beside it.
    processor->setPattern ("g3");
    EXPECT_EQ (processor->writeMidiClip(), first);
    EXPECT_EQ (notesOfClip (readWithMido (first)).at (0).note, 67);
    EXPECT_EQ (first.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    other.reset();
    EXPECT_FALSE (second.getParentDirectory().exists());
    EXPECT_TRUE (first.existsAsFile());
}

// A clip that cannot be written is never handed out, neither missing nor as an older file.
TEST_F (MidiClipExport, AFailedWriteHandsOutNoFile)
{
    juce::TemporaryFile plainFile;
    ASSERT_TRUE (plainFile.getFile().replaceWithText ("not a folder"));
    {
        const auto inside = plainFile.getFile().getChildFile ("inside").getFullPathName();
        const ScopedEnvironment tmp ("TMPDIR", inside.toRawUTF8());
        processor->setPattern ("c3");
        EXPECT_FALSE (processor->writeMidiClip().exists());
    }

    // Once the temporary folder is there again, so is the clip.
    processor->setPattern ("c3*16");
    const auto written = processor->writeMidiClip();
    ASSERT_TRUE (written.existsAsFile());

    // The file system refuses all but the first bytes: a short write must not pass for a clip.
    rlimit before{};
    getrlimit (RLIMIT_FSIZE, &before);
    auto* const previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 64;
    setrlimit (RLIMIT_FSIZE, &small);
    processor->setPattern ("e3*16");
    const auto failed = processor->writeMidiClip();
    setrlimit (RLIMIT_FSIZE, &before);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (failed.exists());
    EXPECT_FALSE (written.exists()) << "the older clip is still there to be taken for this one";
    EXPECT_EQ (written.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A path taken by a folder the export cannot replace.
    ASSERT_TRUE (written.getChildFile ("blocker").create().wasOk());
    EXPECT_FALSE (processor->writeMidiClip().existsAsFile());
    ASSERT_TRUE (written.deleteRecursively());
    EXPECT_TRUE (processor->writeMidiClip().existsAsFile());
}
} // namespace
} // namespace ostinel::test
