/*
 * Re-voices chords in an event list without allocating, working on fixed stack arrays.
 * applyVoicing sorts events by start and cuts the list into groups whose starts lie within
 * sameStart of the group's first event. For each group, voiceGroup collects up to sixteen
 * note-range pitches, sorted with their events. It takes the voicing and inversion from the
 * Reading, unless the group's first event with a voicing code overrides them. It then inverts,
 * applies the voicing shape and writes each resulting note back to the event at the same position.
 * Events whose position was dropped by a voicing are silenced rather than removed.
 */
#include "vocabulary/Voicings.h"

#include "vocabulary/PitchWord.h"

#include <algorithm>
#include <cmath>

namespace ostinel
{

namespace
{
// Starts closer than this count as one chord; each is compared to the group's first start, not
// chained from neighbour to neighbour.
constexpr double sameStart = 1e-9;
constexpr int maxChordNotes = 16;

// The order must match voicingNames, since Reading.voicing and the decoded event code both index
// this enum.
enum Voicing
{
    close, open, drop2, drop3, spread, shell, fourths, lead, drop24, rootless, quintal, cluster, wide, bell
};

// A chord's notes on the stack, each paired with the event that will carry the note at its position.
struct ChordNotes
{
    int note[maxChordNotes];
    size_t event[maxChordNotes];
    int count = 0;

    // Only notes shift; the event array stays put, so every event keeps its position and the event
    // at the last position loses its note.
    void removeAt (int position) noexcept
    {
        for (int i = position; i + 1 < count; ++i)
            note[i] = note[i + 1];
        --count;
    }
};

// Stable, so events with equal notes keep their list order.
void sortWithEvents (ChordNotes& chord) noexcept
{
    for (int i = 1; i < chord.count; ++i)
        for (int j = i; j > 0 && chord.note[j - 1] > chord.note[j]; --j)
        {
            std::swap (chord.note[j - 1], chord.note[j]);
            std::swap (chord.event[j - 1], chord.event[j]);
        }
}

void invert (ChordNotes& chord, int inversion) noexcept
{
    const int n = chord.count;

    // n turns move every note up (or down) an octave; fold them so any inversion costs at most n turns.
    const int64_t octaves = std::clamp<int64_t> (inversion / n, -100, 100);
    for (int i = 0; i < n; ++i)
        chord.note[i] += int (12 * octaves);

    for (int turn = 0; turn < inversion % n; ++turn)
    {
        const int first = chord.note[0];
        for (int i = 0; i + 1 < n; ++i)
            chord.note[i] = chord.note[i + 1];
        chord.note[n - 1] = first + 12;
    }
    for (int turn = 0; turn < -(inversion % n); ++turn)
    {
        const int last = chord.note[n - 1];
        for (int i = n - 1; i > 0; --i)
            chord.note[i] = chord.note[i - 1];
        chord.note[0] = last - 12;
    }
}

// The upward rotation whose mean pitch lies nearest the octave above the key note.
void voiceLead (ChordNotes& chord, int key) noexcept
{
    const int n = chord.count;
    const double target = key + 12;

    int best = 0;
    double bestDistance = 1e9;
    // Rotation r keeps notes r..n-1 and lifts the wrapped ones an octave; for 60,64,67 with key 60
    // the target is 72, the means are 63.7, 67.7 and 71.7, so rotation 2 (67,72,76) wins. On a tie
    // the earlier rotation is kept.
    for (int r = 0; r < n; ++r)
    {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += chord.note[(i + r) % n] + (i + r >= n ? 12 : 0);
        const double distance = std::abs (sum / n - target);
        if (distance < bestDistance)
        {
            best = r;
            bestDistance = distance;
        }
    }

    int voiced[maxChordNotes];
    for (int i = 0; i < n; ++i)
        voiced[i] = chord.note[(i + best) % n] + (i + best >= n ? 12 : 0);
    std::copy (voiced, voiced + n, chord.note);
}

void voice (ChordNotes& chord, int voicing, int key) noexcept
{
    int* note = chord.note;
    const int n = chord.count;

    // Unknown indices leave the notes as they are; drop2 and drop24 touch note[n-2] without a
    // check because voiceGroup only calls this with at least two notes.
    switch (voicing)
    {
        case open: note[n / 2] += 12; break;
        case drop2: note[n - 2] -= 12; break;
        case drop3:
            if (n >= 3)
                note[n - 3] -= 12;
            break;
        case spread:
            for (int i = 0; i < n; ++i)
                note[i] += 12 * i;
            break;
        case shell:
            if (n >= 3)
                chord.removeAt (2);
            break;
        case fourths:
            for (int i = 1; i < n; ++i)
                note[i] = note[0] + 5 * i;
            break;
        case lead: voiceLead (chord, key); break;
        case drop24:
            note[n - 2] -= 12;
            if (n >= 4)
                note[n - 4] -= 12;
            break;
        case rootless:
            if (n >= 3)
                chord.removeAt (0);
            break;
        case quintal:
            for (int i = 1; i < n; ++i)
                note[i] = note[0] + 7 * i;
            break;
        case cluster:
            for (int i = 1; i < n; ++i)
                note[i] = note[0] + (((note[i] - note[0]) % 12) + 12) % 12;
            std::sort (note, note + n);
            break;
        case wide:
            note[0] -= 12;
            note[n - 1] += 12;
            break;
        case bell: note[n - 1] += 24; break;
        default: break;
    }
}

bool anythingAsksForVoicing (const quillmere::EventList& list, const Reading& reading) noexcept
{
    // When nothing asks for voicing the list is left unsorted and untouched.
    if (reading.voicing != 0 || reading.inversion != 0)
        return true;
    for (size_t i = 0; i < list.count; ++i)
        if (list[i].voicing != -1)
            return true;
    return false;
}

void voiceGroup (quillmere::EventList& list, size_t first, size_t end, const Reading& reading) noexcept
{
    ChordNotes chord;
    for (size_t i = first; i < end && chord.count < maxChordNotes; ++i)
    {
        const int pitch = list[i].pitch;
        // Only pitches in the plain-note range take part; drums and any other pitch codes in the
        // group stay unchanged.
        if (pitch >= pitchword::noteBase && pitch < pitchword::drumBase)
        {
            chord.note[chord.count] = pitch - pitchword::noteBase;
            chord.event[chord.count] = i;
            ++chord.count;
        }
    }
    if (chord.count < 2)
        return;

    int voicing = reading.voicing;
    int inversion = reading.inversion;
    // The first event with a code other than -1 decides: the low five bits hold voicing plus one
    // and bits 5 to 7 hold inversion plus one, with 0 keeping the Reading's value. Code 67 gives
    // voicing 2 (drop2) and inversion 1. A code below -1 stops the search and keeps both defaults.
    for (size_t i = first; i < end; ++i)
    {
        const int code = list[i].voicing;
        if (code == -1)
            continue;
        if (code >= 0)
        {
            if (const int asked = (code & 31) - 1; asked >= 0)
                voicing = asked;
            if (const int asked = ((code >> 5) & 7) - 1; asked >= 0)
                inversion = asked;
        }
        break;
    }

    const int collected = chord.count;
    // Sorting first makes inversion and the voicing shapes act on the notes from lowest to
    // highest.
    sortWithEvents (chord);
    invert (chord, inversion);
    voice (chord, voicing, keyNote (reading));

    for (int i = 0; i < collected; ++i)
    {
        auto& event = list[chord.event[i]];
        // Positions past the voiced count were removed by shell or rootless, so their events are
        // muted with level 0; the others get a pitch clamped into 0..127.
        if (i < chord.count)
            event.pitch = pitchword::noteBase + std::clamp (chord.note[i], 0, 127);
        else
            event.level = 0.0;
    }
}
} // namespace

const juce::StringArray& voicingNames()
{
    static const juce::StringArray names { "Close",   "Open",     "Drop 2",  "Drop 3",  "Spread",
                                           "Shell",   "Fourths",  "Lead",    "Drop 2+4", "Rootless",
                                           "Quintal", "Cluster",  "Wide",    "Bell" };
    return names;
}

const juce::StringArray& voicingWords()
{
    static const juce::StringArray words = []
    {
        juce::StringArray result;
        for (const auto& name : voicingNames())
            result.add (name.toLowerCase().removeCharacters (" +"));
        return result;
    }();
    return words;
}

void applyVoicing (quillmere::EventList& list, const Reading& reading) noexcept
{
    if (! anythingAsksForVoicing (list, reading))
        return;

    // Grouping below relies on start order, so equal starts end up adjacent.
    list.sortByStart();

    for (size_t first = 0; first < list.count;)
    {
        size_t end = first + 1;
        while (end < list.count && std::abs (list[end].start - list[first].start) <= sameStart)
            ++end;
        voiceGroup (list, first, end, reading);
        first = end;
    }
}

} // namespace ostinel
