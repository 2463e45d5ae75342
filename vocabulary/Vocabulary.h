#pragma once

#include "language/EventList.h"
#include "language/GrooveTemplate.h"
#include "language/ParseOptions.h"
#include "mutation/MutateOptions.h"
#include "vocabulary/Reading.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ostinel
{

// The process-wide music dictionary and the pitch arithmetic that reads it.
// Built once from the embedded dictionary file, read-only afterwards, so any thread may use it.
class Vocabulary
{
public:
    struct Scale
    {
        juce::String name;
        std::vector<int> steps; // semitones above the key note, as written
    };

    struct Groove
    {
        juce::String name;
        quillmere::GrooveTemplate feel;
    };

    struct DrumWord
    {
        std::string word;
        int note = 0;
    };

    struct Chord
    {
        std::string suffix;
        std::vector<int> intervals; // semitones above the root
    };

    // Reads the embedded dictionary.
    Vocabulary();

    // Reads a dictionary from JSON text, with the same clamps and fallbacks.
    explicit Vocabulary (const juce::String& json);

    static const Vocabulary& instance();

    juce::StringArray scaleNames() const;
    juce::StringArray grooveNames() const;
    const quillmere::GrooveTemplate& groove (int index) const;
    bool isDrumWord (std::string_view text) const;
    bool isChordName (std::string_view text) const;

    int degreeToNote (int degree, const Reading& reading) const;
    int nearestDegree (int note, const Reading& reading) const;
    bool inScale (int note, const Reading& reading) const;
    int snapToScale (int note, const Reading& reading) const;
    std::vector<int> notesOfWord (std::string_view word, const Reading& reading) const;
    std::vector<int> pitchWords (std::string_view word, const Reading& reading) const;
    int degreeOfWord (std::string_view word, const Reading& reading) const;
    std::string noteText (int note, bool drumFirst) const;
    juce::String keyText (const Reading& reading) const;

    bool isChordWord (std::string_view word) const;
    juce::String chordName (const quillmere::EventList& chords, double time) const;

    quillmere::ParseOptions parseOptions (const Reading& reading) const;
    quillmere::MutateOptions mutateOptions (const Reading& reading) const;

    std::vector<Scale> scales;
    std::vector<Groove> grooves;
    std::vector<DrumWord> drums;
    std::map<int, std::string> drumNames;
    std::vector<Chord> chords;

private:
    const Scale& scaleOf (const Reading& reading) const;
    const DrumWord* findDrum (std::string_view word) const;
    const Chord* findChord (std::string_view suffix) const;
};

} // namespace ostinel
