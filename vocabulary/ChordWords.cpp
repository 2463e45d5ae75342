/*
 * Takes chord words such as c3'maj7'drop2+ apart and checks them. splitChordWord cuts off the
 * trailing octave marks and splits the rest at up to two quotes into root, chord and voicing.
 * parseVoicingSuffix reads the voicing as quote-separated voicing words and inversions, and
 * voicingCode packs that choice into the code that events carry. isChordWord only answers yes or
 * no. checkChordWord builds the message and offers a near name through didYouMean.
 */
#include "vocabulary/ChordWords.h"

#include "language/Suggestions.h"
#include "vocabulary/NoteNames.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

namespace ostinel
{

namespace
{
constexpr char quote = '\'';

std::string_view withoutOctaveMarks (std::string_view word)
{
    // At least one character is kept, so "+-" becomes "+" rather than empty.
    while (word.size() > 1 && (word.back() == '+' || word.back() == '-'))
        word.remove_suffix (1);
    return word;
}

// Byte for byte: a juce::String made from the part would stop at a zero byte and take other bytes as ASCII.
int indexOfWord (const juce::StringArray& words, std::string_view part)
{
    // The first matching word wins.
    for (int i = 0; i < words.size(); ++i)
        if (std::string_view (words.getReference (i).toRawUTF8()) == part)
            return i;
    return -1;
}

std::vector<std::string> toStrings (const juce::StringArray& words)
{
    std::vector<std::string> strings;
    for (const auto& word : words)
        strings.push_back (word.toStdString());
    return strings;
}

std::string unknownChordMessage (const ChordWordParts& parts, const Vocabulary& vocabulary)
{
    std::vector<std::string> suffixes;
    for (const auto& chord : vocabulary.chords)
        suffixes.push_back (chord.suffix);

    std::string message = "there is no chord called '" + std::string (parts.chord) + "'";
    const auto proposal = quillmere::didYouMean (parts.chord, suffixes);
    if (! proposal.empty())
        return message + ". Did you mean " + std::string (parts.root) + "'" + proposal + " ?";

    return message + ". There are " + std::to_string (suffixes.size())
         + " of them: maj, min, 7, maj7, m7, dim, sus4, 9 and more in the ? sheet";
}

std::string unknownVoicingMessage (const ChordWordParts& parts, std::string_view badPart)
{
    // Built once, on first use. Indexing words[0], words[2] and words[5] below requires the
    // voicing list to hold at least six words.
    static const auto words = toStrings (voicingWords());

    std::string message = "there is no voicing called '" + std::string (badPart) + "'";
    const auto proposal = quillmere::didYouMean (badPart, words);
    if (! proposal.empty())
        return message + ". Did you mean " + std::string (parts.root) + "'" + std::string (parts.chord) + "'" + proposal
             + " ?";

    return message + ". A second quote spreads the chord: " + words[0] + ", " + words[2] + ", " + words[5]
         + " and the rest in the ? sheet, or inv1 to inv3 to turn it over";
}
} // namespace

bool isDegreeNumber (std::string_view text) noexcept
{
    // The minus is dropped before the digits are counted, so -12 passes, while "-" alone and -1234
    // fail.
    if (! text.empty() && text.front() == '-')
        text.remove_prefix (1);
    if (text.empty() || text.size() > 3)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

ChordWordParts splitChordWord (std::string_view word)
{
    ChordWordParts parts;

    const auto marked = word;
    word = withoutOctaveMarks (word);
    // marked.substr (word.size()) is exactly the stripped marks, so c3'maj++- gives a shift of 1.
    for (const char mark : marked.substr (word.size()))
        parts.octaveShift += mark == '+' ? 1 : -1;

    const auto first = word.find (quote);
    parts.root = word.substr (0, first);
    // Without a quote the whole word is the root, and chord and voicing stay empty.
    if (first == std::string_view::npos)
        return parts;

    const auto rest = word.substr (first + 1);
    const auto second = rest.find (quote);
    // Any quotes after the second stay in the voicing, where parseVoicingSuffix splits on them.
    parts.chord = rest.substr (0, second);
    if (second != std::string_view::npos)
        parts.voicing = rest.substr (second + 1);
    return parts;
}

VoicingChoice parseVoicingSuffix (std::string_view voicing, const juce::StringArray& voicingWordList)
{
    VoicingChoice choice;

    // Only the first bad part is recorded. An empty part fails without recording one, and
    // checkChordWord reads that as a missing voicing name.
    const auto fail = [&choice] (std::string_view part)
    {
        choice.ok = false;
        if (choice.badPart.empty())
            choice.badPart = part;
    };

    size_t position = 0;
    while (position < voicing.size())
    {
        // find gives npos when no further quote follows, and min turns that into the end of the
        // text.
        const auto end = std::min (voicing.find (quote, position), voicing.size());
        const auto part = voicing.substr (position, end - position);
        position = end + 1; // a quote at the very end starts no further part

        if (part.empty())
        {
            choice.ok = false;
            continue;
        }

        // A part of four or more characters starting with inv is an inversion, and only inv0 to
        // inv3 are accepted. A later inversion or voicing part overwrites an earlier one of the
        // same kind.
        if (part.size() >= 4 && part.substr (0, 3) == "inv")
        {
            const auto digits = part.substr (3);
            if (digits.size() == 1 && digits.front() >= '0' && digits.front() <= '3')
                choice.inversion = digits.front() - '0';
            else
                fail (part);
            continue;
        }

        const int index = indexOfWord (voicingWordList, part);
        if (index >= 0)
            choice.voicing = index;
        else
            fail (part);
    }

    return choice;
}

int voicingCode (std::string_view word)
{
    const auto parts = splitChordWord (word);
    if (parts.voicing.empty())
        return -1;

    const auto choice = parseVoicingSuffix (parts.voicing, voicingWords());
    // A voicing part that sets neither a voicing nor an inversion carries no code.
    if (! choice.ok || (choice.voicing < 0 && choice.inversion < 0))
        return -1;

    // Example: inversion 1 with voicing index 3 gives ((1 + 1) << 5) | (3 + 1) = 64 | 4 = 68.
    // Without an inversion the upper bits stay 0.
    return (((choice.inversion + 1) << 5) & 0xff) | ((choice.voicing + 1) & 31);
}

bool Vocabulary::isChordWord (std::string_view word) const
{
    const auto parts = splitChordWord (word);

    // A chord part must be a known chord name. A voicing part needs a chord before it and must
    // parse.
    if (! parts.chord.empty() && ! isChordName (parts.chord))
        return false;

    if (! parts.voicing.empty()
        && (parts.chord.empty() || ! parseVoicingSuffix (parts.voicing, voicingWords()).ok))
        return false;

    // The root must be a note name or a degree number, as in c3'maj or 2'm7.
    return noteNumberFromName (parts.root) >= 0 || isDegreeNumber (parts.root);
}

std::string checkChordWord (std::string_view word)
{
    // Words without a quote are not chord words and pass unchecked.
    if (word.find (quote) == std::string_view::npos)
        return {};

    const auto& vocabulary = Vocabulary::instance();
    const auto parts = splitChordWord (word);

    if (parts.chord.empty())
        return "a quote asks for a chord, so it needs a name after it, as in c3'maj";

    if (! vocabulary.isChordName (parts.chord))
        return unknownChordMessage (parts, vocabulary);

    if (! parts.voicing.empty())
    {
        const auto choice = parseVoicingSuffix (parts.voicing, voicingWords());
        // A failure with no bad part comes from an empty part, such as a trailing quote with
        // nothing after it.
        if (! choice.ok && choice.badPart.empty())
            return "a second quote asks for a voicing, so it needs a name after it, as in c3'maj7'drop2";
        if (! choice.ok)
            return unknownVoicingMessage (parts, choice.badPart);
    }

    // A root that names nothing would leave the word without notes, and the key note would play instead.
    if (vocabulary.pitchWords (word, Reading {}).empty())
        return "'" + std::string (withoutOctaveMarks (word))
             + "' needs a note name or a degree before its quote, as in c3'maj or 2'm7";

    return {};
}

} // namespace ostinel
