/*
 * Checks the pitch lookups of Vocabulary and the note-name helpers against the shipped scales.
 * These cover the key's root note, degree to note and note to degree in each scale, snapping to
 * the scale, reading note names, degree words and whole words, encoding words as pitch words, and
 * naming notes and keys. inKey builds the Reading for each case from scale, root, octave and snap.
 * Expected values are MIDI notes with C3 at 60, and out-of-range inputs check the clamps.
 */
#include "vocabulary/NoteNames.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

namespace ostinel
{
namespace
{

using Notes = std::vector<int>;
constexpr int none = pitchword::noPitch;

// Shipped scale indices.
enum Scale
{
    // Indices into the shipped scales table, in its order; the cases depend on that order.
    major, minor, dorian, phrygian, lydian, mixolydian, harmonicMinor, melodicMinor,
    pentatonicMajor, pentatonicMinor, blues, wholeTone, chromatic
};

Reading inKey (int scale, int root = 0, int octave = 3, int snap = 0)
{
    Reading reading;
    reading.scale = scale;
    reading.root = root;
    reading.octave = octave;
    reading.snap = snap;
    return reading;
}

// The key note is root plus twelve per octave counted from octave -2: C3 is 0 + 12 × 5 = 60, and
// A2 is 9 + 12 × 4 = 57. B9 would be 143 and is held to 127, and C at octave -5 would be -36 and
// is held to 0.
TEST (KeyNote, MiddleCIsC3AndTheKeyStaysInMidiRange)
{
    EXPECT_EQ (keyNote (inKey (major)), 60);
    EXPECT_EQ (keyNote (inKey (major, 9, 2)), 57);
    EXPECT_EQ (keyNote (inKey (major, 11, 9)), 127);
    EXPECT_EQ (keyNote (inKey (major, 0, -5)), 0);
}

TEST (DegreeToNote, CountsStepsOfEveryScaleAndFloorsNegativeDegrees)
{
    struct Case { int scale; int root; int octave; int degree; int note; };
    // Degrees below zero floor into lower octaves: in C major, -1 is step 6 of the octave below,
    // 71 - 12 = 59, and -8 is that step two octaves down, 47. ±200 run past MIDI and clamp to 127
    // and 0. Scale -3 reads as major (degree 1 is 62) and scale 99 as chromatic (61).
    const Case cases[] {
        { major, 0, 3, 0, 60 },           { major, 0, 3, 7, 72 },           { major, 0, 3, -1, 59 },
        { major, 0, 3, 13, 83 },          { major, 0, 3, -8, 47 },          { major, 0, 3, 200, 127 },
        { major, 0, 3, -200, 0 },         { minor, 0, 3, 2, 63 },           { minor, 0, 3, 9, 75 },
        { minor, 0, 3, -1, 58 },          { dorian, 0, 3, 5, 69 },          { dorian, 0, 3, -2, 57 },
        { phrygian, 0, 3, 1, 61 },        { phrygian, 0, 3, 8, 73 },        { lydian, 0, 3, 3, 66 },
        { lydian, 0, 3, -4, 54 },         { mixolydian, 0, 3, 13, 82 },     { harmonicMinor, 0, 3, 6, 71 },
        { melodicMinor, 0, 3, 5, 69 },    { pentatonicMajor, 0, 3, 3, 67 }, { pentatonicMajor, 0, 3, 5, 72 },
        { pentatonicMajor, 0, 3, 7, 76 }, { pentatonicMajor, 0, 3, -1, 57 }, { pentatonicMinor, 0, 3, 4, 70 },
        { pentatonicMinor, 0, 3, -2, 55 }, { blues, 0, 3, 3, 66 },           { blues, 0, 3, 6, 72 },
        { blues, 0, 3, -1, 58 },          { wholeTone, 0, 3, 7, 74 },       { wholeTone, 0, 3, -1, 58 },
        { chromatic, 0, 3, 13, 73 },      { chromatic, 0, 3, -1, 59 },      { minor, 9, 2, 2, 60 },
        { major, 2, 3, 2, 66 },           { -3, 0, 3, 1, 62 },              { 99, 0, 3, 1, 61 },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.degreeToNote (c.degree, inKey (c.scale, c.root, c.octave)), c.note)
            << "scale " << c.scale << " root " << c.root << " octave " << c.octave << " degree " << c.degree;
}

TEST (NearestDegree, LooksOnlyInTheNotesOwnOctaveAndPrefersTheLowerStep)
{
    struct Case { int scale; int root; int octave; int note; int degree; };
    // Pentatonic major has steps 0, 2, 4, 7, 9, and 71 is 11 above C. The next C is only one away,
    // but the search stays in 71's own octave and picks A, degree 4.
    const Case cases[] {
        { pentatonicMajor, 0, 3, 71, 4 }, // A at distance 2 beats the C above in the next octave
        { major, 0, 3, 61, 0 },           // C and D tie
        { major, 0, 3, 66, 3 },           // F and G tie
        { major, 0, 3, 59, -1 },
        { major, 0, 3, 72, 7 },
        { major, 0, 3, 47, -8 },
        { chromatic, 0, 3, 64, 4 },
        { minor, 9, 2, 60, 2 },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.nearestDegree (c.note, inKey (c.scale, c.root, c.octave)), c.degree)
            << "scale " << c.scale << " note " << c.note;
}

TEST (Snapping, MovesOutOfScaleNotesByTheSnapMode)
{
    // Snap modes by value; a mode past down, here 4, moves upward as up does.
    enum { off, nearest, up, down, other };
    struct Case { int scale; int root; int snap; int note; int snapped; };
    // In D major (root 2), 60 lies between B and C#, both one away, and nearest takes the lower B
    // at 59. 127 cannot move up past MIDI's top, so it stays.
    const Case cases[] {
        { major, 0, off, 61, 61 },     { major, 0, nearest, 61, 60 },  { major, 0, up, 61, 62 },
        { major, 0, down, 61, 60 },    { major, 0, other, 61, 62 },    { major, 0, nearest, 60, 60 },
        { major, 0, down, 66, 65 },    { major, 0, up, 66, 67 },       { major, 2, nearest, 60, 59 },
        { major, 2, up, 60, 61 },      { major, 1, up, 127, 127 },     { pentatonicMinor, 0, nearest, 61, 60 },
        { pentatonicMinor, 0, up, 61, 63 }, { wholeTone, 0, down, 61, 60 },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.snapToScale (c.note, inKey (c.scale, c.root, 3, c.snap)), c.snapped)
            << "scale " << c.scale << " root " << c.root << " snap " << c.snap << " note " << c.note;

    // Notes below zero wrap by octave: -1 is a B, in C major, and -2 is a B flat, not in it.
    EXPECT_TRUE (vocabulary.inScale (-1, inKey (major)));
    EXPECT_FALSE (vocabulary.inScale (-2, inKey (major)));
}

TEST (Snapping, GivesUpAfterSixSemitones)
{
    // A scale of C alone puts every note at most six semitones from a C.
    const Vocabulary onlyC { R"({ "scales": [ { "name": "Only C", "steps": [0] } ] })" };
    // 66 is six from both 60 and 72: nearest picks the lower, while up takes 72. From 65 going up
    // and 67 going down the next C is seven away, so the note stays.
    EXPECT_EQ (onlyC.snapToScale (66, inKey (0, 0, 3, 1)), 60);
    EXPECT_EQ (onlyC.snapToScale (66, inKey (0, 0, 3, 2)), 72);
    EXPECT_EQ (onlyC.snapToScale (65, inKey (0, 0, 3, 2)), 65);
    EXPECT_EQ (onlyC.snapToScale (67, inKey (0, 0, 3, 3)), 67);
}

TEST (NoteNames, ReadLetterAccidentalAndOctave)
{
    // Letters take either case, but the sharp s is lower case only, so CS3 fails. A missing octave
    // reads as 3, so bb is 70 and Eb is 63. A leading zero in the octave is accepted. Results
    // outside 0 to 127 give -1, such as g#8 at 128, c09 at 132 and cb-2 at -1.
    const std::pair<const char*, int> cases[] {
        { "c3", 60 },  { "C#3", 61 }, { "cs3", 61 }, { "bb", 70 },   { "c-2", 0 },   { "g8", 127 },
        { "g#8", -1 }, { "bd", -1 },  { "", -1 },    { "h3", -1 },   { "c10", -1 },  { "c09", -1 },
        { "c03", 60 }, { "e-1", 16 }, { "c-", -1 },  { "Cb3", 59 },  { "Eb", 63 },   { "c#", 61 },
        { "c3x", -1 }, { "B#8", -1 }, { "c-3", -1 }, { "a-2", 9 },   { "cb-2", -1 }, { "CS3", -1 },
    };

    for (const auto& [text, note] : cases)
        EXPECT_EQ (noteNumberFromName (text), note) << text;
}

TEST (DegreeOfWord, ReadsSignedNumbersWithOctaveMarks)
{
    struct Case { int scale; const char* word; int degree; };
    // Each trailing + adds and each trailing - subtracts one octave of the scale's steps: 2+ is 9
    // in major but 7 in five-step pentatonic, and 3-- is 3 - 14. 127 reads, but 1234 does not. A
    // leading plus, decimals, bare marks and quoted suffixes are not degrees.
    const Case cases[] {
        { major, "0", 0 },        { major, "-2", -2 },       { major, "3--", 3 - 14 },  { major, "2+", 9 },
        { major, "-1-", -8 },     { pentatonicMajor, "2+", 7 }, { major, "127", 127 },  { major, "1234", none },
        { major, "2'", none },    { major, "2'maj", none },  { major, "", none },       { major, "+", none },
        { major, "--", none },    { major, "-", none },      { major, "x", none },      { major, "c3", none },
        { major, "1.5", none },   { major, "+2", none },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.degreeOfWord (c.word, inKey (c.scale)), c.degree) << c.word;
}

TEST (NotesOfWord, ResolveNoteNamesDegreesDrumsAndChords)
{
    struct Case { Reading reading; const char* word; Notes notes; };
    const Reading cMajor = inKey (major);
    // Snapping moves each chord tone on its own. With nearest, d3'maj's F sharp at 66 lies one
    // from F and G and goes down to 65, and c#3'maj's 61, 65, 68 become 60, 65, 67.
    const Reading snapNearest = inKey (major, 0, 3, 1);
    const Reading snapDown = inKey (major, 0, 3, 3);
    const Reading aMinorNearest = inKey (minor, 9, 2, 1);

    // Drum words win over note names, so cb is the drum note 56, and drums are never snapped.
    // Chord tones past 127 are dropped, as g8'maj leaves only 127. An unknown chord or voicing, or
    // an empty segment between quotes, gives no notes.
    const Case cases[] {
        { cMajor, "c3", { 60 } },
        { cMajor, "C#3", { 61 } },
        { cMajor, "c3'maj", { 60, 64, 67 } },
        { cMajor, "c3'maj+", { 72, 76, 79 } },
        { cMajor, "0", { 60 } },
        { cMajor, "2", { 64 } },
        { cMajor, "-1", { 59 } },
        { cMajor, "7-", { 60 } },
        { cMajor, "1'm7", { 62, 65, 69, 72 } },
        { cMajor, "bd", { 36 } },
        { cMajor, "bd+", { 48 } },
        { cMajor, "cb", { 56 } },
        { cMajor, "xyz", {} },
        { cMajor, "", {} },
        { cMajor, "c3'foo", {} },
        { cMajor, "c3'maj'drop2", { 60, 64, 67 } },
        { cMajor, "c3'maj'bogus", {} },
        { cMajor, "c3'maj''", {} },
        { cMajor, "c3''drop2", {} },
        { cMajor, "1234", {} },
        { cMajor, "g8'maj", { 127 } },
        { snapNearest, "d3'maj", { 62, 65, 69 } },
        { snapNearest, "c#3", { 60 } },
        { snapNearest, "c#3'maj", { 60, 65, 67 } },
        { snapNearest, "1", { 62 } },
        { snapNearest, "cb", { 56 } },
        { snapDown, "c3'aug", { 60, 64, 67 } },
        { aMinorNearest, "c3'maj", { 60, 64, 67 } },
        { aMinorNearest, "0", { 57 } },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.notesOfWord (c.word, c.reading), c.notes) << c.word << " snap " << c.reading.snap;
}

TEST (PitchWordsOfWord, EncodeDegreesChordTonesNotesAndDrums)
{
    // A chord tone written with a degree encodes as 640 + (degree + 128) × 32 + semitones, so the
    // root of 1'maj is 640 + 129 × 32 = 4768.
    const auto chordTone = [] (int degree, int semitones) { return 640 + (degree + 128) * 32 + semitones; };

    struct Case { int scale; const char* word; Notes words; };
    // A bare degree is 512 plus the degree held to -128..127: 0 is 512, 2+ is 512 + 9 = 521, 200
    // is 639 and -200 is 384. Named notes are 128 plus the note (c3 is 188), and drums are 256
    // plus the note (bd is 292). bd+ and 1'maj+ carry octave marks and come out as plain notes
    // above 128.
    const Case cases[] {
        { major, "0", { 512 } },
        { major, "2+", { 521 } },
        { pentatonicMajor, "2+", { 519 } },
        { major, "-1", { 511 } },
        { major, "200", { 639 } },
        { major, "-200", { 384 } },
        { major, "1'maj", { chordTone (1, 0), chordTone (1, 4), chordTone (1, 7) } },
        { major, "1'maj'drop2", { chordTone (1, 0), chordTone (1, 4), chordTone (1, 7) } },
        { major, "-1'5", { chordTone (-1, 0), chordTone (-1, 7) } },
        { major, "1'maj+", { 128 + 74, 128 + 78, 128 + 81 } },
        { major, "c3'maj", { 188, 192, 195 } },
        { major, "c3", { 188 } },
        { major, "bd", { 292 } },
        { major, "bd+", { 176 } },
        { major, "xyz", {} },
        { major, "1'foo", {} },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.pitchWords (c.word, inKey (c.scale)), c.words) << c.word;
}

TEST (PitchWordsOfWord, ChordsWithNoEncodableToneFallBackToNotes)
{
    // Intervals 40 and 52 do not fit a chord-tone code's 32 semitones, so degree 1 (62) plus each
    // interval is written as a plain note: 128 + 102 and 128 + 114.
    const Vocabulary wide { R"({ "chords": { "far": [40, 52] } })" };
    EXPECT_EQ (wide.pitchWords ("1'far", inKey (0)), (Notes { 128 + 102, 128 + 114 }));
}

TEST (NoteText, NamesDrumsFirstOrSharpsWithMiddleCAtC3)
{
    struct Case { int note; bool drumFirst; const char* text; };
    // With drumFirst, a drum word wins where one exists; otherwise a sharp note name is used.
    // Notes outside 0 to 127 give empty text.
    const Case cases[] {
        { 36, true, "bd" },   { 36, false, "c1" },  { 60, false, "c3" },   { 66, false, "f#3" },
        { 0, false, "c-2" },  { 127, false, "g8" }, { 128, false, "" },    { -1, true, "" },
        { 61, true, "c#3" },  { 42, true, "hh" },   { 45, true, "mt" },    { 56, true, "cb" },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.noteText (c.note, c.drumFirst), c.text) << c.note;
}

TEST (KeyText, NamesRootOctaveAndScale)
{
    struct Case { Reading reading; const char* text; };
    // Root and scale are held to their ranges: root 15 names B, root -4 names C, and scale -1
    // reads as major.
    const Case cases[] {
        { inKey (major), "C3 major" },
        { inKey (minor, 9, 2), "A2 minor" },
        { inKey (pentatonicMajor, 6, 4), "F#4 pentatonic major" },
        { inKey (blues, 15, 3), "B3 blues" },
        { inKey (-1, -4, 0), "C0 major" },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& c : cases)
        EXPECT_EQ (vocabulary.keyText (c.reading), c.text);
}

} // namespace
} // namespace ostinel
