#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace ostinel
{

// A chord word such as c3'maj7'drop2+ taken apart.
struct ChordWordParts
{
    std::string_view root;
    std::string_view chord;   // empty when there is no first quote
    std::string_view voicing; // empty when there is no second quote
    int octaveShift = 0;      // sum of the trailing '+' and '-' marks
};

// What a voicing part such as inv1'drop2 asks for.
struct VoicingChoice
{
    int voicing = -1;   // -1 = not given
    int inversion = -1; // -1 = not given
    bool ok = true;
    std::string_view badPart; // the first part that reads as nothing
};

ChordWordParts splitChordWord (std::string_view word);

// A degree root: an optional '-' and one to three digits.
bool isDegreeNumber (std::string_view text) noexcept;

VoicingChoice parseVoicingSuffix (std::string_view voicing, const juce::StringArray& voicingWordList);

// The voicing code carried by a word's events: -1 for none, else
// bits 0 to 4 hold voicing + 1 and bits 5 to 7 inversion + 1.
int voicingCode (std::string_view word);

// "" when the word is fine or is no chord word, else the message for it.
std::string checkChordWord (std::string_view word);

} // namespace ostinel
