/*
 * Checks applyVoicing, which rewrites the pitches of events that start together according to a
 * Reading's voicing and inversion, or to voicing codes carried by the events. Helpers build a
 * chord as events whose channel is their note's index. They run the voicing and then read each
 * note back by channel, so a test states its expected notes in the order it gave them, with -1 for
 * an event left silent. The tables give the input chord, the voicing, the inversion and the
 * expected notes. Later tests cover grouping by start time, the limit of sixteen pitched events,
 * sorting of the list, and that voicing allocates no memory.
 */
#include "vocabulary/Voicings.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <climits>

namespace ostinel
{
namespace
{

using Notes = std::vector<int>;
// An event counts as silenced when its level compares equal to this, and voicedNotes reports such
// an event as -1.
constexpr double silent = 0.0;

// Unscoped, so the names convert to the plain int that Reading.voicing and VoicingCase take: close
// is 0 and bell is 13, and the value 20 used below lies past the last one.
enum Voicing
{
    close, open, drop2, drop3, spread, shell, fourths, lead, drop24, rootless, quintal, cluster, wide, bell
};

// Builds a Reading that asks for one voicing and inversion, leaving its other fields at their
// defaults.
Reading withVoicing (int voicing, int inversion = 0)
{
    Reading reading;
    reading.voicing = voicing;
    reading.inversion = inversion;
    return reading;
}

// Events at one start; each event's channel is its index, so it can be found after sorting.
quillmere::EventList chordOf (const Notes& notes, double start = 0.0, int32_t code = -1)
{
    quillmere::EventList list (32);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        quillmere::Event event;
        event.start = start;
        event.length = 0.25;
        // Pitches are stored with 128 added and voicedNotes subtracts it again, so the tables can
        // use plain note numbers.
        event.pitch = 128 + notes[i];
        event.channel = int32_t (i);
        // The default of -1 is a negative code, which the code-override test shows asks nothing,
        // leaving the Reading in charge.
        event.voicing = code;
        list.add (event);
    }
    return list;
}

// Finds an event by the channel chordOf gave it, because applyVoicing may reorder the list; it
// throws so that a lost event fails the test loudly.
const quillmere::Event& eventNumbered (const quillmere::EventList& list, int32_t channel)
{
    for (size_t i = 0; i < list.count; ++i)
        if (list[i].channel == channel)
            return list[i];
    throw std::runtime_error ("event lost");
}

// Each event's note in the original event order, -1 where the event was silenced.
Notes voicedNotes (const quillmere::EventList& list, size_t events)
{
    Notes notes;
    for (size_t i = 0; i < events; ++i)
    {
        const auto& event = eventNumbered (list, int32_t (i));
        notes.push_back (event.level == silent ? -1 : event.pitch - 128);
    }
    return notes;
}

// One table row: the chord as given, the voicing and inversion asked for, and the notes expected
// back at the same positions.
struct VoicingCase
{
    Notes chord;
    int voicing;
    int inversion;
    Notes voiced;
};

void expectVoicings (const std::vector<VoicingCase>& cases)
{
    for (const auto& c : cases)
    {
        auto list = chordOf (c.chord);
        applyVoicing (list, withVoicing (c.voicing, c.inversion));
        // The streamed text names the failing row, since one table holds many rows.
        EXPECT_EQ (voicedNotes (list, c.chord.size()), c.voiced)
            << "voicing " << c.voicing << " inversion " << c.inversion << " on " << c.chord.size() << " notes";
    }
}

// Worked example: drop2 on 60 64 67 takes the second note from the top, 64, an octave down to 52
// and reports it at its own position. Shell and rootless silence one event rather than remove it,
// and voicing 20, past the enum, leaves the chord as close does.
TEST (Voicing, EveryVoicingOnATriadWritesNotesBackByPosition)
{
    const Notes c { 60, 64, 67 };
    expectVoicings ({
        { c, close, 0, { 60, 64, 67 } },
        { c, open, 0, { 60, 76, 67 } },
        { c, drop2, 0, { 60, 52, 67 } },
        { c, drop3, 0, { 48, 64, 67 } },
        { c, spread, 0, { 60, 76, 91 } },
        { c, shell, 0, { 60, 64, -1 } },
        { c, fourths, 0, { 60, 65, 70 } },
        { c, lead, 0, { 67, 72, 76 } },
        { c, drop24, 0, { 60, 52, 67 } },
        { c, rootless, 0, { 64, 67, -1 } },
        { c, quintal, 0, { 60, 67, 74 } },
        { c, cluster, 0, { 60, 64, 67 } },
        { c, wide, 0, { 48, 64, 79 } },
        { c, bell, 0, { 60, 64, 91 } },
        { c, 20, 0, { 60, 64, 67 } },
    });
}

// With four notes drop24 drops both the second and the fourth note from the top, so 67 becomes 55
// and 60 becomes 48. On the triad above, which has no fourth note, only 64 went down.
TEST (Voicing, EveryVoicingOnASeventhChord)
{
    const Notes cmaj7 { 60, 64, 67, 71 };
    expectVoicings ({
        { cmaj7, open, 0, { 60, 64, 79, 71 } },
        { cmaj7, drop2, 0, { 60, 64, 55, 71 } },
        { cmaj7, drop3, 0, { 60, 52, 67, 71 } },
        { cmaj7, spread, 0, { 60, 76, 91, 107 } },
        { cmaj7, shell, 0, { 60, 64, 71, -1 } },
        { cmaj7, fourths, 0, { 60, 65, 70, 75 } },
        { cmaj7, lead, 0, { 67, 71, 72, 76 } },
        { cmaj7, drop24, 0, { 48, 64, 55, 71 } },
        { cmaj7, rootless, 0, { 64, 67, 71, -1 } },
        { cmaj7, quintal, 0, { 60, 67, 74, 81 } },
        { cmaj7, wide, 0, { 48, 64, 67, 83 } },
        { cmaj7, bell, 0, { 60, 64, 67, 95 } },
    });
}

// On two notes drop3, shell and rootless leave the chord as given, while drop2 and open still act:
// 60 goes down to 48, and 67 goes up to 79.
TEST (Voicing, TwoNoteChordsSkipTheRulesThatNeedThree)
{
    const Notes fifth { 60, 67 };
    expectVoicings ({
        { fifth, drop3, 0, { 60, 67 } },
        { fifth, shell, 0, { 60, 67 } },
        { fifth, rootless, 0, { 60, 67 } },
        { fifth, drop2, 0, { 48, 67 } },
        { fifth, open, 0, { 60, 79 } },
    });
}

// Inversion 1 lifts the lowest note an octave, turning 60 64 67 into 64 67 72, and -1 lowers the
// highest, giving 55 60 64. Inversions three apart shift the whole chord by an octave. The INT_MAX
// and INT_MIN rows expect every note held at 127 and at 0.
TEST (Voicing, InversionsTurnTheChordOverBeforeVoicing)
{
    const Notes c { 60, 64, 67 };
    expectVoicings ({
        { c, close, 1, { 64, 67, 72 } },
        { c, close, 2, { 67, 72, 76 } },
        { c, close, 3, { 72, 76, 79 } },
        { c, close, 4, { 76, 79, 84 } },
        { c, close, -1, { 55, 60, 64 } },
        { c, close, -2, { 52, 55, 60 } },
        { c, close, -3, { 48, 52, 55 } },
        { c, drop2, 1, { 64, 55, 72 } },
        { c, shell, 1, { 64, 67, -1 } },
        { c, close, INT_MAX, { 127, 127, 127 } },
        { c, close, INT_MIN, { 0, 0, 0 } },
    });
}

// Notes are ranked by pitch before voicing, and the voiced notes go back by rank. In 67 60 64 with
// drop2, the event holding 64 is second from the top and receives 52. Spread on 120 124 127 would
// reach 136 and 151, which the table expects held at 127.
TEST (Voicing, NotesAreSortedBeforeVoicingAndEventsKeepTheirPositions)
{
    expectVoicings ({
        { { 67, 60, 64 }, drop2, 0, { 67, 60, 52 } },
        { { 67, 60, 64 }, shell, 0, { -1, 60, 64 } },
        { { 60, 74, 71 }, cluster, 0, { 60, 71, 62 } },
        { { 60, 76, 91 }, cluster, 0, { 60, 64, 67 } },
        { { 120, 124, 127 }, spread, 0, { 120, 127, 127 } },
    });
}

TEST (Voicing, EventCodesOverrideTheReadingPerChord)
{
    struct Case { int32_t firstCode; int32_t secondCode; Reading reading; Notes voiced; };
    const Case cases[] {
        { 3, -1, withVoicing (close), { 60, 52, 67 } },      // drop2 asked by the word
        { -1, 3, withVoicing (close), { 60, 52, 67 } },      // any event of the chord may carry it
        { 64, -1, withVoicing (open), { 64, 79, 72 } },      // inversion from the word, voicing from the reading
        { 3, -1, withVoicing (close, 1), { 64, 55, 72 } },   // voicing from the word, inversion from the reading
        { -7, 3, withVoicing (close), { 60, 64, 67 } },      // a negative code ends the search, asking nothing
    };

    for (const auto& c : cases)
    {
        auto list = chordOf ({ 60, 64, 67 });
        // The codes are set after chordOf, which gives every event the same code, and the third
        // event keeps -1.
        list[0].voicing = c.firstCode;
        list[1].voicing = c.secondCode;
        applyVoicing (list, c.reading);
        EXPECT_EQ (voicedNotes (list, 3), c.voiced) << c.firstCode << " " << c.secondCode;
    }
}

// A start of 5e-10 counts as the same start as 0, so events 0 and 1 form a two-note chord, and
// drop2 takes 60 down to 48. At 0.5 the note 67 shares its start only with the event of pitch 256
// + 36, which stays unchanged, so 67 is left as a lone note.
TEST (Voicing, GroupsAreEventsStartingTogether)
{
    auto list = chordOf ({ 60, 64, 67 });
    list[1].start = 5e-10;
    list[2].start = 0.5; // a lone note: no chord to voice
    quillmere::Event drum;
    drum.start = 0.5;
    drum.pitch = 256 + 36;
    drum.channel = 3;
    list.add (drum);

    applyVoicing (list, withVoicing (drop2));
    EXPECT_EQ (voicedNotes (list, 3), (Notes { 48, 64, 67 }));
    EXPECT_EQ (eventNumbered (list, 3).pitch, 256 + 36);
}

// Close with inversion 0 and no codes asks nothing, so the list keeps its order with 0.5 first.
// Inversion 1 does ask, so the list is sorted by start, yet each start holds one note and keeps
// its pitch.
TEST (Voicing, ListIsSortedByStartOnlyWhenSomethingAsksForVoicing)
{
    auto untouched = chordOf ({ 67 }, 0.5);
    // Appends the event at 0.0 after the one at 0.5, so the list starts out of start order.
    untouched.add (chordOf ({ 60 }, 0.0)[0]);
    applyVoicing (untouched, withVoicing (close));
    EXPECT_DOUBLE_EQ (untouched[0].start, 0.5);

    auto sorted = untouched;
    applyVoicing (sorted, withVoicing (close, 1));
    EXPECT_DOUBLE_EQ (sorted[0].start, 0.0);
    EXPECT_EQ (sorted[0].pitch, 128 + 60) << "single notes are not inverted";
}

// Bell raises the top note of a chord by 24, as 67 to 91 showed on the triad. Here that lands on
// 75, the sixteenth event, while the seventeenth, 76, stays as it was.
TEST (Voicing, OnlyTheFirstSixteenPitchedEventsOfAChordAreVoiced)
{
    Notes notes;
    for (int i = 0; i < 17; ++i)
        notes.push_back (60 + i);

    auto list = chordOf (notes);
    list[16].start = 5e-10; // same chord, but sorted last whatever the sort does with equal starts
    applyVoicing (list, withVoicing (bell));

    auto expected = notes;
    expected[15] += 24;
    EXPECT_EQ (voicedNotes (list, 17), expected);
}

TEST (Voicing, AllocatesNothing)
{
    auto list = chordOf ({ 71, 60, 64, 67, 74, 77 });
    list[0].voicing = 3;

    // The list and its events are built before the counter exists, so the count covers the voicing
    // call alone, which has a code on event 0 and an inversion to apply.
    test::AllocationCounter allocations;
    applyVoicing (list, withVoicing (lead, 2));
    EXPECT_EQ (allocations.count(), 0u);
}

} // namespace
} // namespace ostinel
