/*
 * Reads note names into MIDI note numbers and names pitch classes. A name is a letter, then an
 * optional sharp (# or s) or flat (b), then an octave from -9 to 9 that defaults to 3. The note is
 * the pitch class plus (octave + 2) x 12, so c3 is 60. Names landing outside 0..127 give -1.
 */
#include "vocabulary/NoteNames.h"

namespace ostinel
{

namespace
{
constexpr int defaultOctave = 3;

int pitchClassOfLetter (char letter)
{
    // Setting bit 0x20 lowers an ASCII capital, so C and c read alike.
    switch (letter | 0x20)
    {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return -1;
    }
}

// Octaves run from -9 to 9; -1000 marks a malformed octave part.
int octaveOf (std::string_view text)
{
    constexpr int bad = -1000;

    if (text.empty())
        return defaultOctave;

    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix (1);
    if (text.empty())
        return bad;

    int value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return bad;
        value = value * 10 + (c - '0');
        // Reading stops at the second digit, so a long digit string cannot overflow.
        if (value > 9)
            return bad;
    }
    return negative ? -value : value;
}
} // namespace

int noteNumberFromName (std::string_view text)
{
    if (text.empty())
        return -1;

    int pitchClass = pitchClassOfLetter (text.front());
    if (pitchClass < 0)
        return -1;
    text.remove_prefix (1);

    if (! text.empty())
    {
        if (text.front() == '#' || text.front() == 's')
        {
            // A sharp on b gives class 12 and a flat on c gives -1, and the octave arithmetic
            // absorbs both: b#3 is 72 like c4, and cb3 is 59 like b2.
            ++pitchClass;
            text.remove_prefix (1);
        }
        else if (text.front() == 'b')
        {
            --pitchClass;
            text.remove_prefix (1);
        }
    }

    const int octave = octaveOf (text);
    // Only the malformed marker -1000 lies below -9.
    if (octave < -9)
        return -1;

    const int note = pitchClass + (octave + 2) * 12;
    // Example: c-2 gives 0, g8 gives 7 + 120 = 127, and g#8 gives 128, which fails.
    return note >= 0 && note <= 127 ? note : -1;
}

const char* sharpPitchName (int pitchClass)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The double modulo also maps negative classes: -1 gives "B".
    return names[((pitchClass % 12) + 12) % 12];
}

} // namespace ostinel
