/*
 * Finds the chord sounding at a time in a list of chord events, and names it. chordOnsetAt picks
 * the latest onset at or before the time, or the latest onset of all when none is that early.
 * rootNoteAt takes the lowest chord tone at that onset. chordName folds that onset's tones into
 * intervals above the root and looks them up in the vocabulary's chord list. Starts that lie
 * within sameStart of each other count as one onset.
 */
#include "vocabulary/ChordAtTime.h"

#include "vocabulary/PitchWord.h"
#include "vocabulary/NoteNames.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <cmath>

namespace ostinel
{

namespace
{
// Tolerance on start times: events this close together count as starting at once.
constexpr double sameStart = 1e-9;

// Notes and drums count as chord tones; degree words are resolved before anyone asks.
int chordNoteOf (const quillmere::Event& event) noexcept
{
    if (event.pitch >= pitchword::noteBase && event.pitch < pitchword::drumBase)
        return event.pitch - pitchword::noteBase;
    if (event.pitch >= pitchword::drumBase && event.pitch < pitchword::degreeFirst)
        return event.pitch - pitchword::drumBase;
    return -1;
}

// The start of the chord sounding at the time; false when the list holds no chord tone.
bool chordOnsetAt (const quillmere::EventList& chords, double time, double& onset) noexcept
{
    // The first pass keeps only events starting no later than the time. If none does, the second
    // pass takes them all, so a time before the first chord gets the latest onset in the list.
    for (const bool onlyEarlier : { true, false })
    {
        bool found = false;
        for (size_t i = 0; i < chords.count; ++i)
        {
            const auto& event = chords[i];
            if (chordNoteOf (event) < 0 || (onlyEarlier && event.start > time + sameStart))
                continue;
            // Keeps the largest start, but a later start replaces the onset only when it is later
            // by more than the tolerance.
            if (! found || event.start > onset + sameStart)
                onset = event.start;
            found = true;
        }
        if (found)
            return true;
    }
    return false;
}
} // namespace

int rootNoteAt (const quillmere::EventList& chords, double time) noexcept
{
    double onset = 0.0;
    if (! chordOnsetAt (chords, time, onset))
        return -1;

    int lowest = -1;
    for (size_t i = 0; i < chords.count; ++i)
    {
        const int note = chordNoteOf (chords[i]);
        // Example: tones 52, 48 and 55 at one onset give 48.
        if (note >= 0 && std::abs (chords[i].start - onset) <= sameStart && (lowest < 0 || note < lowest))
            lowest = note;
    }
    return lowest;
}

juce::String Vocabulary::chordName (const quillmere::EventList& chordList, double time) const
{
    const int root = rootNoteAt (chordList, time);
    if (root < 0)
        return {};

    double onset = 0.0;
    // The result is ignored because rootNoteAt has already found a chord tone, so this call
    // succeeds and gives the same onset.
    chordOnsetAt (chordList, time, onset);

    std::vector<int> classes;
    for (size_t i = 0; i < chordList.count; ++i)
    {
        const int note = chordNoteOf (chordList[i]);
        if (note >= 0 && std::abs (chordList[i].start - onset) <= sameStart)
            classes.push_back ((((note - root) % 12) + 12) % 12);
    }
    std::sort (classes.begin(), classes.end());
    classes.erase (std::unique (classes.begin(), classes.end()), classes.end());

    const juce::String name (sharpPitchName (root));
    // A lone tone, or tones that are all octaves of the root, is named by the root alone.
    if (classes.size() < 2)
        return name;

    for (const auto& chord : chords)
    {
        std::vector<int> intervals;
        for (const int interval : chord.intervals)
            intervals.push_back (((interval % 12) + 12) % 12);
        std::sort (intervals.begin(), intervals.end());
        intervals.erase (std::unique (intervals.begin(), intervals.end()), intervals.end());

        // Both sides are sorted sets of pitch classes, so a chord whose intervals reach past an
        // octave still matches its folded tones.
        if (intervals == classes)
        {
            // Major chords get no suffix and minor ones the short m: c, e, g reads as C and c, eb,
            // g as Cm.
            if (chord.suffix == "maj" || chord.suffix == "M")
                return name;
            if (chord.suffix == "min" || chord.suffix == "m")
                return name + "m";
            return name + juce::String (chord.suffix);
        }
    }
    // A set of tones that matches no chord is named by its root alone.
    return name;
}

} // namespace ostinel
