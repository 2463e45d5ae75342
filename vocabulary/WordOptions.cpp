#include "vocabulary/Vocabulary.h"

#include "vocabulary/ChordWords.h"
#include "vocabulary/PitchWord.h"

#include <algorithm>
#include <optional>

namespace ostinel
{

namespace
{
// The scale degree a transposition moves a pitch word by; drums never move.
int degreeOfPitchWord (int pitch, const Reading& reading)
{
    const auto& vocabulary = Vocabulary::instance();

    if (pitch < pitchword::noteBase)
        return 0; // a hit sounds the key note
    if (pitch < pitchword::drumBase)
        return vocabulary.nearestDegree (pitch - pitchword::noteBase, reading);
    if (pitch < pitchword::degreeFirst)
        return pitchword::noPitch;
    if (pitch < pitchword::chordToneBase)
        return pitch - pitchword::degreeBase;

    // A chord tone moves from the degree nearest to it, so each tone of a chord moves on its own.
    const int tone = pitch - pitchword::chordToneBase;
    const int note = vocabulary.degreeToNote (tone / pitchword::chordToneSpan - 128, reading)
                   + tone % pitchword::chordToneSpan;
    return vocabulary.nearestDegree (note, reading);
}

// The lowest note of a word that names a pitch (a note, a degree or a chord), or none.
std::optional<int> lowestNoteOfWord (std::string_view word, const Reading& reading)
{
    const auto& vocabulary = Vocabulary::instance();
    if (word.empty() || vocabulary.isDrumWord (word) || ! vocabulary.isChordWord (word))
        return std::nullopt;

    const auto notes = vocabulary.notesOfWord (word, reading);
    if (notes.empty())
        return std::nullopt;
    return notes.front();
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The word moved by `steps` scale steps, spelled as it was written: a degree number stays a
// number, a note name stays a name, and a chord or voicing suffix stays as it is.
std::string moveWordInKey (std::string_view word, int steps, const Reading& reading)
{
    if (steps == 0)
        return {};
    const auto note = lowestNoteOfWord (word, reading);
    if (! note)
        return {};

    const auto& vocabulary = Vocabulary::instance();
    const int target = vocabulary.degreeToNote (vocabulary.nearestDegree (*note, reading) + steps, reading);
    if (target == *note)
        return {};

    const size_t quote = std::min (word.find ('\''), word.size());
    const auto head = word.substr (0, quote);
    const auto tail = word.substr (quote);

    const bool isNumber =
        ! head.empty() && (isDigit (head[0]) || (head[0] == '-' && head.size() > 1 && isDigit (head[1])));
    const std::string moved =
        isNumber ? std::to_string (vocabulary.nearestDegree (target, reading)) : vocabulary.noteText (target, false);
    return moved.empty() ? std::string() : moved + std::string (tail);
}
} // namespace

quillmere::ParseOptions Vocabulary::parseOptions (const Reading& reading) const
{
    quillmere::ParseOptions options;
    options.pitchWords = [reading] (std::string_view word) { return instance().pitchWords (word, reading); };
    options.voicingCode = [] (std::string_view word) { return voicingCode (word); };
    options.degreeOfPitch = [reading] (int pitch) { return degreeOfPitchWord (pitch, reading); };
    options.pitchOfDegree = [reading] (int degree)
    { return pitchword::noteBase + instance().degreeToNote (degree, reading); };
    options.checkWord = [] (std::string_view word) { return checkChordWord (word); };
    return options;
}

quillmere::MutateOptions Vocabulary::mutateOptions (const Reading& reading) const
{
    quillmere::MutateOptions options;
    options.degreeOf = [reading] (std::string_view word)
    {
        const auto note = lowestNoteOfWord (word, reading);
        return note ? instance().nearestDegree (*note, reading) : pitchword::noPitch;
    };
    options.moveWord = [reading] (std::string_view word, int steps) { return moveWordInKey (word, steps, reading); };
    options.protectedNames = {"chords"};
    options.parseOptions = parseOptions (reading);
    return options;
}

} // namespace ostinel
