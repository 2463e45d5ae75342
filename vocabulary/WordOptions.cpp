#include "vocabulary/Vocabulary.h"

#include "vocabulary/ChordWords.h"
#include "vocabulary/PitchWord.h"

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

} // namespace ostinel
