/*
 * Turns pitch words into notes through a Reading's key, scale and snap setting. degreeToNote and
 * nearestDegree convert between scale degrees and notes, and snapToScale moves a note that is off
 * the scale onto it. notesOfWord resolves a drum, note or degree root, with an optional chord,
 * into sorted distinct MIDI notes. pitchWords encodes a word into the ranges of PitchWord.h,
 * keeping bare degrees and unmarked degree chords as codes to resolve later. noteText and keyText
 * turn notes and readings back into text.
 */
#include "vocabulary/Vocabulary.h"

#include "language/CycleMath.h"
#include "vocabulary/ChordWords.h"
#include "vocabulary/NoteNames.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Voicings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace ostinel
{

namespace
{
constexpr int maxSnapDistance = 6;

int clampNote (int64_t note) noexcept
{
    return int (std::clamp<int64_t> (note, 0, 127));
}

// The unclamped note of a degree: negative degrees fall into lower octaves.
int64_t noteOfDegree (int64_t degree, const std::vector<int>& steps, int key) noexcept
{
    const auto n = int64_t (steps.size());
    // The octave is found with floorDiv so the step index stays in 0..n-1. With seven steps,
    // degree 9 is step 2 one octave up.
    const auto octave = quillmere::floorDiv (degree, n);
    return steps[size_t (degree - n * octave)] + 12 * octave + key;
}

int degreeNumberValue (std::string_view text) noexcept
{
    const bool negative = text.front() == '-';
    int value = 0;
    // from_chars stops at the first non-digit. Callers pass only text that isDegreeNumber
    // accepted: non-empty, at most three digits, so the value fits.
    std::from_chars (text.data() + (negative ? 1 : 0), text.data() + text.size(), value);
    return negative ? -value : value;
}
} // namespace

int Vocabulary::degreeToNote (int degree, const Reading& reading) const
{
    return clampNote (noteOfDegree (degree, scaleOf (reading).steps, keyNote (reading)));
}

int Vocabulary::nearestDegree (int note, const Reading& reading) const
{
    const auto& steps = scaleOf (reading).steps;
    const int key = keyNote (reading);
    // This is the note's octave counted from the key note, and steps are compared only within that
    // octave.
    const auto octave = quillmere::floorDiv (int64_t (note) - key, 12);

    size_t best = 0;
    int64_t bestDistance = -1;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto distance = std::abs (int64_t (steps[i]) + key + 12 * octave - note);
        // Strictly less keeps the step listed first when two are equally close.
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    // Example: key 48, steps 0,2,4,5,7,9,11 and note 62. The octave is 1, step index 1 lies at
    // distance 0, and the degree is 1 + 7 = 8.
    return int (int64_t (best) + int64_t (steps.size()) * octave);
}

bool Vocabulary::inScale (int note, const Reading& reading) const
{
    // Only the pitch class counts, taken relative to the reading's root.
    const auto pitchClass = quillmere::floorMod (int64_t (note) - reading.root, 12);
    const auto& steps = scaleOf (reading).steps;
    return std::find (steps.begin(), steps.end(), pitchClass) != steps.end();
}

int Vocabulary::snapToScale (int note, const Reading& reading) const
{
    // Snap 0 turns snapping off.
    if (reading.snap == 0 || inScale (note, reading))
        return note;

    for (int i = 1; i <= maxSnapDistance; ++i)
    {
        const bool below = inScale (note - i, reading);
        const bool above = inScale (note + i, reading);

        // Snap 1 prefers the note below, snap 3 moves only down, snap 2 only up, and any other
        // value prefers the note above. Distances are tried from 1 upward, so the nearest allowed
        // scale note wins.
        switch (reading.snap)
        {
            case 1:
                if (below)
                    return clampNote (note - i);
                if (above)
                    return clampNote (note + i);
                break;
            case 3:
                if (below)
                    return clampNote (note - i);
                break;
            default:
                if (above)
                    return clampNote (note + i);
                if (reading.snap != 2 && below)
                    return clampNote (note - i);
                break;
        }
    }
    // When no scale note lies within six steps in an allowed direction, the note stays as it was.
    return note;
}

int Vocabulary::degreeOfWord (std::string_view word, const Reading& reading) const
{
    // A quoted word is a chord word, never a bare degree.
    if (word.empty() || word.find ('\'') != std::string_view::npos)
        return pitchword::noPitch;

    const auto parts = splitChordWord (word);
    if (! isDegreeNumber (parts.root))
        return pitchword::noPitch;

    // Each octave mark moves a whole scale's worth of degrees: with seven steps, 2++ gives 16.
    return degreeNumberValue (parts.root) + parts.octaveShift * int (scaleOf (reading).steps.size());
}

std::vector<int> Vocabulary::notesOfWord (std::string_view word, const Reading& reading) const
{
    if (word.empty())
        return {};

    const auto parts = splitChordWord (word);

    const Chord* chord = nullptr;
    if (! parts.chord.empty())
    {
        chord = findChord (parts.chord);
        if (chord == nullptr)
            return {};
    }

    // A voicing needs a chord and must parse, or the word gives no notes.
    if (! parts.voicing.empty() && (chord == nullptr || ! parseVoicingSuffix (parts.voicing, voicingWords()).ok))
        return {};

    int64_t root = 0;
    // Drum names are tried first, then note names, then degrees. A drum root is never snapped.
    const auto* drum = findDrum (parts.root);
    if (drum != nullptr)
        root = drum->note;
    else if (const int named = noteNumberFromName (parts.root); named >= 0)
        root = named;
    else if (isDegreeNumber (parts.root))
        root = noteOfDegree (degreeNumberValue (parts.root), scaleOf (reading).steps, keyNote (reading));
    else
        return {};

    // Octave marks add 12 per mark to whichever root was found.
    root += 12 * int64_t (parts.octaveShift);

    std::vector<int64_t> raw;
    if (chord == nullptr)
        raw.push_back (root);
    else
        for (const int interval : chord->intervals)
            raw.push_back (root + interval);

    std::vector<int> notes;
    for (const auto note : raw)
    {
        // Snapping moves at most six steps, so a note this far out ends on the edge either way.
        const int near = int (std::clamp<int64_t> (note, -1000, 1000));
        notes.push_back (clampNote (drum != nullptr ? near : snapToScale (near, reading)));
    }

    // Sorting and removing duplicates turns the notes into a set, since snapping or clamping can
    // move two tones onto one note.
    std::sort (notes.begin(), notes.end());
    notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
    return notes;
}

std::vector<int> Vocabulary::pitchWords (std::string_view word, const Reading& reading) const
{
    const auto clampDegree = [] (int d) { return std::clamp (d, -128, 127); };

    if (const int degree = degreeOfWord (word, reading); degree != pitchword::noPitch)
        return { pitchword::degreeBase + clampDegree (degree) };

    const auto parts = splitChordWord (word);
    const bool marked = ! word.empty() && (word.back() == '+' || word.back() == '-');
    // A chord word with octave marks skips the degree-code path and becomes fixed notes at once.
    const int rootDegree = parts.chord.empty() || marked ? pitchword::noPitch : degreeOfWord (parts.root, reading);
    if (const auto* chord = rootDegree == pitchword::noPitch ? nullptr : findChord (parts.chord))
    {
        std::vector<int> tones;
        for (const int interval : chord->intervals)
            if (interval >= 0 && interval < pitchword::chordToneSpan)
                tones.push_back (pitchword::chordToneBase + (clampDegree (rootDegree) + 128) * pitchword::chordToneSpan
                                 + interval);
        if (! tones.empty())
            return tones;
    }

    // Drum words are offset into the drum range and all other words into the note range.
    const int base = isDrumWord (word) ? pitchword::drumBase : pitchword::noteBase;
    auto words = notesOfWord (word, reading);
    for (auto& note : words)
        note += base;
    return words;
}

std::string Vocabulary::noteText (int note, bool drumFirst) const
{
    if (note < 0 || note > 127)
        return {};

    if (drumFirst)
        for (const auto& drum : drums)
            if (drum.note == note)
                return drum.word;

    // Names use sharps, with middle C as octave 3, and are lowercased, so 60 gives c3.
    return juce::MidiMessage::getMidiNoteName (note, true, true, 3).toLowerCase().toStdString();
}

juce::String Vocabulary::keyText (const Reading& reading) const
{
    // The root is clamped into 0..11 before naming, so root 2 at octave 3 reads as D3 followed by
    // the scale name in lower case.
    return juce::String (sharpPitchName (std::clamp (reading.root, 0, 11))) + juce::String (reading.octave) + " "
         + scaleOf (reading).name.toLowerCase();
}

} // namespace ostinel
