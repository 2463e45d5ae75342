/*
 * Tests resolveDegrees and the vocabulary's parse options: eventsAt builds event lists from start
 * and pitch-word pairs, chordTone packs a degree and a semitone offset into a chord-tone word, and
 * each test resolves degree words in place against the key alone or against the chord sounding at
 * each event. One test counts heap calls while resolving to show it allocates nothing.
 */
#include "vocabulary/DegreeResolution.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace ostinel
{
namespace
{

constexpr int none = pitchword::noPitch;

// For example chordTone (1, 7) is 640 + 129 * 32 + 7 = 4775.
int chordTone (int degree, int semitones) { return 640 + (degree + 128) * 32 + semitones; }
int note (int midi) { return 128 + midi; }

quillmere::EventList eventsAt (const std::vector<std::pair<double, int>>& startsAndPitches)
{
    quillmere::EventList list (64);
    for (const auto& [start, pitch] : startsAndPitches)
    {
        quillmere::Event event;
        event.start = start;
        event.length = 0.25;
        event.pitch = pitch;
        list.add (event);
    }
    return list;
}

TEST (ResolveDegrees, CountsFromTheKeyWithoutChords)
{
    // In the default reading 512 is degree 0, note 60; 514 is degree 2, note 64; 511 is degree -1,
    // note 59. Results beyond MIDI range clamp to 0 or 127, even for INT32_MAX, and notes, drums
    // and 5 pass unchanged.
    const std::pair<int, int> cases[] {
        { 512, note (60) },   { 514, note (64) },   { 511, note (59) },          { 639, note (127) },
        { 384, note (0) },    { chordTone (0, 4), note (64) }, { chordTone (1, 7), note (69) },
        { chordTone (127, 31), note (127) },        { 5, 5 },    { note (61), note (61) }, { 256 + 36, 256 + 36 },
        { INT32_MAX, note (127) },
    };

    for (const auto& [pitch, resolved] : cases)
    {
        auto list = eventsAt ({ { 0.0, pitch } });
        resolveDegrees (list, Reading {}, nullptr);
        EXPECT_EQ (list[0].pitch, resolved) << pitch;
    }
}

TEST (ResolveDegrees, CountsFromTheRootOfTheChordSoundingAtEachEvent)
{
    // A minor (A lowest) from the start, F major from the middle, in C major.
    const auto chords = eventsAt ({ { 0.0, note (57) }, { 0.0, note (60) }, { 0.0, note (64) },
                                    { 0.5, note (60) }, { 0.5, note (53) }, { 0.5, note (57) } });

    // Degrees count key steps from the sounding chord's lowest note: 514 at 0.25 is two steps
    // above A in C major, 60; the chord tone at 0.75 is F plus 4 semitones, 57; the plain note 188
    // is left alone.
    auto list = eventsAt ({ { 0.0, 512 }, { 0.25, 514 }, { 0.5, 512 }, { 0.75, chordTone (0, 4) }, { 0.75, 188 } });
    resolveDegrees (list, Reading {}, &chords);

    EXPECT_EQ (list[0].pitch, note (57));
    EXPECT_EQ (list[1].pitch, note (60));
    EXPECT_EQ (list[2].pitch, note (53));
    EXPECT_EQ (list[3].pitch, note (57));
    EXPECT_EQ (list[4].pitch, 188);

    // An empty chord list falls back to the key, as passing no list does.
    const quillmere::EventList noChords (8);
    auto fromKey = eventsAt ({ { 0.0, 512 } });
    resolveDegrees (fromKey, Reading {}, &noChords);
    EXPECT_EQ (fromKey[0].pitch, note (60));
}

TEST (ResolveDegrees, AChordWordNamingTheSoundingChordKeepsItsOwnRoot)
{
    // The chords line's D minor seventh, played in the main pattern too, in C major.
    const auto chords = eventsAt ({ { 0.0, note (62) }, { 0.0, note (65) }, { 0.0, note (69) }, { 0.0, note (72) } });

    // Degree 1 in C major is D, the sounding chord's own root, so those tones keep D; chordTone
    // (0, 4) counts degree 0 from D and adds 4 semitones, giving 66.
    const std::pair<int, int> cases[] {
        { chordTone (1, 0), note (62) }, { chordTone (1, 3), note (65) },
        { chordTone (1, 7), note (69) }, { chordTone (1, 10), note (72) },
        // Other chord words and plain degrees still count from the sounding chord's root.
        { chordTone (0, 4), note (66) }, { chordTone (2, 0), note (65) }, { 512, note (62) }, { 514, note (65) },
    };
    for (const auto& [pitch, resolved] : cases)
    {
        auto list = eventsAt ({ { 0.25, pitch } });
        resolveDegrees (list, Reading {}, &chords);
        EXPECT_EQ (list[0].pitch, resolved) << pitch;
    }
}

TEST (ResolveDegrees, AllocatesNothing)
{
    const auto chords = eventsAt ({ { 0.0, note (57) }, { 0.0, note (60) } });
    auto list = eventsAt ({ { 0.0, 512 }, { 0.5, chordTone (2, 3) } });
    // Built here so that its one-time setup falls outside the count.
    Vocabulary::instance(); // built once, before anything plays

    test::AllocationCounter allocations;
    resolveDegrees (list, Reading {}, &chords);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (ParseOptions, ResolveWordsInTheCapturedReading)
{
    Reading dMajor;
    dMajor.root = 2;
    const auto options = Vocabulary::instance().parseOptions (dMajor);
    // Changing the reading afterwards must not move any result below, which all read D major.
    dMajor.root = 5; // the options keep their own copy

    EXPECT_EQ (options.pitchWords ("d3'maj"), (std::vector<int> { note (62), note (66), note (69) }));
    // A chord word resolves to notes, but a plain degree stays the degree word 512.
    EXPECT_EQ (options.pitchWords ("0"), (std::vector<int> { 512 }));
    EXPECT_EQ (options.voicingCode ("c3'maj'inv1"), 64);
    EXPECT_EQ (options.voicingCode ("c3"), -1);
    EXPECT_EQ (options.pitchOfDegree (0), note (62));
    EXPECT_EQ (options.pitchOfDegree (2), note (66));
    EXPECT_EQ (options.checkWord ("c3'"), "a quote asks for a chord, so it needs a name after it, as in c3'maj");
    EXPECT_EQ (options.checkWord ("c3'maj"), "");
}

TEST (ParseOptions, DegreeOfPitchMovesNotesDegreesAndChordTonesButNotDrums)
{
    const auto options = Vocabulary::instance().parseOptions (Reading {});

    const std::pair<int, int> cases[] {
        { 256 + 36, none },        // a kick never moves
        { note (64), 2 },          // E3 in C major
        { note (61), 0 },
        { 5, 0 },                  // a hit sounds the key note
        { 512 + 3, 3 },            // a degree word gives its own degree
        { 512 - 9, -9 },
        { chordTone (0, 4), 2 },   // each chord tone from the degree nearest to it
        { chordTone (0, 7), 4 },
        { chordTone (1, 3), 3 },
    };

    for (const auto& [pitch, degree] : cases)
        EXPECT_EQ (options.degreeOfPitch (pitch), degree) << pitch;

    // In C major degree 2 is E, note (64), which is 192.
    EXPECT_EQ (options.pitchOfDegree (2), 192);
}

} // namespace
} // namespace ostinel
