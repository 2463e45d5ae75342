/*
 * Tests rootNoteAt and Vocabulary::chordName against small chord lists: chordsOf turns onsets,
 * each a start and its pitch words, into events of length 0.5, and each test checks which onset
 * counts at a given time and what root or name it yields.
 */
#include "vocabulary/ChordAtTime.h"
#include "vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

namespace ostinel
{
namespace
{

struct Onset
{
    double start;
    std::vector<int> pitchWords;
};

quillmere::EventList chordsOf (const std::vector<Onset>& onsets)
{
    quillmere::EventList list (64);
    for (const auto& onset : onsets)
        for (const int pitch : onset.pitchWords)
        {
            quillmere::Event event;
            event.start = onset.start;
            event.length = 0.5;
            event.pitch = pitch;
            list.add (event);
        }
    return list;
}

// A plain note's pitch word is its MIDI number plus 128, as every case here builds it.
int note (int midi) { return 128 + midi; }

TEST (RootNoteAt, TakesTheLowestNoteOfTheLatestOnsetSoFar)
{
    // A minor at the start, F major from the middle (listed in reverse to show order does not matter).
    const auto chords = chordsOf ({ { 0.5, { note (60), note (53), note (57) } }, { 0.0, { note (64), note (57), note (60) } } });

    // Just under 0.5 already reads the second onset, so the lookup allows a small tolerance; that
    // onset's lowest note, 53, wins whatever order its pitches are listed in.
    const std::pair<double, int> cases[] { { 0.0, 57 }, { 0.25, 57 }, { 0.5 - 5e-10, 53 }, { 0.5, 53 }, { 0.99, 53 } };
    for (const auto& [time, root] : cases)
        EXPECT_EQ (rootNoteAt (chords, time), root) << time;
}

TEST (RootNoteAt, FallsBackToTheLatestOnsetAndCountsOnlyNotesAndDrums)
{
    struct Case { std::vector<Onset> chords; double time; int root; };
    // A time before every onset takes the latest one; a drum word (256 + 36) counts with its own
    // number; an onset holding no note or drum gives -1, and one holding only such words is passed
    // over for an earlier onset; no onsets at all gives -1.
    const Case cases[] {
        { { { 0.5, { note (53), note (57) } }, { 0.75, { note (50) } } }, 0.25, 50 },
        { { { 0.0, { 256 + 36, note (60) } } }, 0.0, 36 },
        { { { 0.0, { 512, 5, 4768 } } }, 0.0, -1 },
        { { { 0.0, { 5, note (62) } }, { 0.5, { 512 } } }, 0.75, 62 },
        { {}, 0.0, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (rootNoteAt (chordsOf (c.chords), c.time), c.root) << c.time;
}

TEST (ChordName, NamesTheRootAndTheFirstMatchingSuffix)
{
    struct Case { std::vector<int> notes; const char* name; };
    const Case cases[] {
        { { 60, 64, 67 }, "C" },
        { { 57, 60, 64 }, "Am" },
        { { 60, 64, 67, 70 }, "C7" },
        { { 60 }, "C" },
        { { 60, 72 }, "C" },
        { { 62, 65, 68, 72 }, "Dm7b5" },
        { { 55, 60, 62 }, "Gsus4" },
        { { 60, 64, 68 }, "Caug" },
        { { 60, 64, 67, 71 }, "Cmaj7" },
        { { 57, 60, 64, 67 }, "Am7" },
        { { 61, 65, 68 }, "C#" },
        { { 60, 62, 64 }, "C" },
        { { 62, 66, 69, 76 }, "Dadd9" },
        { { 67, 71, 74, 77, 81 }, "G9" },
    };

    // { 60, 62, 64 } and { 60, 72 } both expect only the root's name, C.
    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
    {
        std::vector<int> words;
        for (const int midi : c.notes)
            words.push_back (note (midi));
        EXPECT_EQ (vocabulary.chordName (chordsOf ({ { 0.0, words } }), 0.5), c.name);
    }
}

TEST (ChordName, FollowsTheChordSoundingAtTheTime)
{
    const auto chords = chordsOf ({ { 0.0, { note (57), note (60), note (64) } }, { 0.5, { note (53), note (57), note (60) } } });
    const auto& vocabulary = Vocabulary::instance();

    EXPECT_EQ (vocabulary.chordName (chords, 0.25), "Am");
    EXPECT_EQ (vocabulary.chordName (chords, 0.75), "F");
    // An empty chord list gives an empty name.
    EXPECT_EQ (vocabulary.chordName (chordsOf ({}), 0.0), "");
}

} // namespace
} // namespace ostinel
