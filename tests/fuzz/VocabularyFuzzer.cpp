// Any bytes as the dictionary file: read, then every scale, groove, drum word and chord asked for
// what the processor asks of them in a few keys.
#include "FuzzSupport.h"

#include "vocabulary/Vocabulary.h"

#include <algorithm>

namespace
{
using namespace ostinel::fuzz;

// Enough of each table to reach every kind of row without making one input slow.
constexpr int rowsTried = 6;

const char* const pitchWords[] = { "c3", "0", "-9", "7+", "ab-1", "3'", "x" };

void checkNote (int note, const char* what)
{
    require (note >= 0 && note <= 127, what);
}

void askAbout (const ostinel::Vocabulary& vocabulary, const ostinel::Reading& reading)
{
    for (int degree = -30; degree <= 30; degree += 7)
    {
        checkNote (vocabulary.degreeToNote (degree, reading), "a degree plays a MIDI note");
        vocabulary.nearestDegree (vocabulary.degreeToNote (degree, reading), reading);
    }
    for (int note = 0; note < 128; note += 5)
        checkNote (vocabulary.snapToScale (note, reading), "a snapped note is a MIDI note");

    std::vector<std::string> words (std::begin (pitchWords), std::end (pitchWords));
    for (size_t i = 0; i < vocabulary.drums.size() && i < rowsTried; ++i)
        words.push_back (vocabulary.drums[i].word);
    for (size_t i = 0; i < vocabulary.chords.size() && i < rowsTried; ++i)
    {
        words.push_back ("c3'" + vocabulary.chords[i].suffix);
        words.push_back ("2'" + vocabulary.chords[i].suffix + "'drop2");
    }

    for (const auto& word : words)
    {
        for (const int note : vocabulary.notesOfWord (word, reading))
            checkNote (note, "a word plays MIDI notes");
        vocabulary.pitchWords (word, reading);
        vocabulary.degreeOfWord (word, reading);
        vocabulary.isChordWord (word);
    }
    vocabulary.keyText (reading);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const ostinel::Vocabulary vocabulary (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size)));

    require (! vocabulary.scales.empty() && ! vocabulary.grooves.empty(), "a dictionary always has a scale and a groove");
    vocabulary.scaleNames();
    vocabulary.grooveNames();

    const int scales = std::min (static_cast<int> (vocabulary.scales.size()), rowsTried);
    for (int scale = -1; scale <= scales; ++scale)
        for (const int octave : { -1, 3, 9 })
            askAbout (vocabulary, { scale, scale * 5 % 12, octave, (scale + 4) % 4, 0, 0 });

    for (int groove = 0; groove < std::min (static_cast<int> (vocabulary.grooves.size()), rowsTried); ++groove)
    {
        quillmere::EventList events (64);
        for (int i = 0; i < 16; ++i)
            events.add ({ i / 16.0, 1.0 / 16.0 });
        events.applyGroove (3, vocabulary.groove (groove), 0.5, 0.3, true);
        // A groove may push an event to the cycle's very end, where it is cut to no length.
        for (size_t i = 0; i < events.count; ++i)
            require (events[i].start >= 0.0 && events[i].length >= 0.0 && events[i].start + events[i].length <= 1.0 + 1e-9,
                     "a groove keeps events inside their cycle");
    }

    for (int note = 0; note < 128; note += 3)
        vocabulary.noteText (note, true);
    return 0;
}
