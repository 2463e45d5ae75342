#include "editor/WordUnderMouse.h"

#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"

#include <string_view>
#include <vector>

namespace
{
bool isHoverCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '#' || c == '\'' || c == '+' || c == '-';
}

// The notation's classes are of bytes; every character beyond ASCII reads as a word's.
char asByte (juce::juce_wchar c)
{
    return c < 128 ? static_cast<char> (c) : 'a';
}

bool isDigit (juce::juce_wchar c)
{
    return quillmere::isDigit (asByte (c));
}

// Which characters of a text explain nothing as a word, found by reading it as the compiler
// does: comments first, then each step with the modifiers written straight after it.
class QuietCharacters
{
public:
    explicit QuietCharacters (const juce::String& text) : length (text.length()), quiet (static_cast<size_t> (length))
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            characters.push_back (p.getAndAdvance());
        quietComments();
        readSteps();
    }

    bool isQuiet (int index) const { return quiet[static_cast<size_t> (index)]; }
    juce::juce_wchar at (int index) const { return index < length ? characters[static_cast<size_t> (index)] : 0; }

private:
    // From the first "//" of a line to its end; the steps are read with the comments blanked.
    void quietComments()
    {
        bool inComment = false;
        for (int i = 0; i < length; ++i)
        {
            if (characters[static_cast<size_t> (i)] == '\n')
                inComment = false;
            else if (! inComment && at (i) == '/' && at (i + 1) == '/')
                inComment = true;
            if (inComment)
            {
                quiet[static_cast<size_t> (i)] = true;
                characters[static_cast<size_t> (i)] = ' ';
            }
        }
    }

    void readSteps()
    {
        for (int i = 0; i < length;)
        {
            const auto c = at (i);
            if (quillmere::isWordCharacter (asByte (c)))
            {
                const int start = i;
                while (i < length && quillmere::isWordCharacter (asByte (at (i))))
                    ++i;
                if (at (i) == '(' && quillmere::functionWordKind (wordBetween (start, i)) > 0)
                    i = quietNumbersOfCall (i);
                else
                    i = quietModifiers (i);
            }
            else if (c == '~' || c == ']' || c == '>' || c == ')')
            {
                i = quietModifiers (i + 1);
            }
            else
            {
                ++i;
            }
        }
    }

    // The modifiers that follow a step, up to the first character that is none.
    int quietModifiers (int i)
    {
        for (;;)
        {
            switch (at (i))
            {
                case '^':
                case '?':
                    // Bare, or with a number: x^ x^0.5 x? x?0.8.
                    ++i;
                    if (isDigit (at (i)) || at (i) == '.')
                        i = quietNumber (i);
                    break;
                case '!':
                    ++i;
                    if (isDigit (at (i)))
                        i = quietNumber (i);
                    break;
                case ':':
                case '*':
                case '/':
                case '@':
                    i = quietNumber (i + 1);
                    break;
                case '.':
                case '&':
                    ++i;
                    break;
                case '%':
                    i = quietArpeggio (i + 1);
                    break;
                case '(':
                    i = quietEuclid (i + 1);
                    break;
                default:
                    return i;
            }
        }
    }

    // Digits and dots, less a last dot, which is the level mark after the number.
    int quietNumber (int i)
    {
        const int start = i;
        while (isDigit (at (i)) || at (i) == '.')
            ++i;
        if (i > start && at (i - 1) == '.')
            --i;
        quietRange (start, i);
        return i;
    }

    // One mode of one or two letters, then a count: %ud8 is up and down, %ua is up and the step a.
    int quietArpeggio (int i)
    {
        static constexpr std::string_view modes[] = {"ud", "du", "u", "d", "r", "o", "i", "a", "p", "w", "s"};
        for (const auto mode : modes)
        {
            const auto size = static_cast<int> (mode.size());
            bool matches = true;
            for (int k = 0; k < size; ++k)
                matches = matches && at (i + k) == static_cast<juce::juce_wchar> (mode[static_cast<size_t> (k)]);
            if (matches)
            {
                quietRange (i, i + size);
                i += size;
                break;
            }
        }
        return isDigit (at (i)) ? quietNumber (i) : i;
    }

    // Hits, steps and a rotation, with blanks and commas between, up to the closing parenthesis.
    int quietEuclid (int i)
    {
        while (isDigit (at (i)) || at (i) == '.' || at (i) == ',' || quillmere::isBlank (asByte (at (i))))
            quiet[static_cast<size_t> (i++)] = true;
        return at (i) == ')' ? i + 1 : i;
    }

    // A function word's arguments before its last one, the pattern, are numbers and change words
    // (every(4, rev, a)); the numbers, and transpose's minus sign, are quiet. Reading goes on with
    // the pattern.
    int quietNumbersOfCall (int open)
    {
        int depth = 0;
        int lastComma = -1;
        for (int i = open; i < length; ++i)
        {
            const auto c = at (i);
            if (c == '(' || c == '[' || c == '<')
                ++depth;
            else if (c == ')' || c == ']' || c == '>')
                --depth;
            else if (c == ',' && depth == 1)
                lastComma = i;
            if (depth == 0)
                break;
        }
        for (int i = open + 1; i < lastComma; ++i)
            if (isDigit (at (i)) || at (i) == '-')
                quiet[static_cast<size_t> (i)] = true;
        return lastComma >= 0 ? lastComma + 1 : open + 1;
    }

    std::string wordBetween (int start, int end) const
    {
        juce::String word;
        for (int i = start; i < end; ++i)
            word += at (i);
        return word.toStdString();
    }

    void quietRange (int start, int end)
    {
        for (int i = start; i < end; ++i)
            quiet[static_cast<size_t> (i)] = true;
    }

    const int length;
    std::vector<juce::juce_wchar> characters;
    std::vector<bool> quiet;
};
} // namespace

juce::String wordUnderMouse (const juce::String& text, int index)
{
    const QuietCharacters characters (text);
    const auto explains = [&] (int i) { return isHoverCharacter (characters.at (i)) && ! characters.isQuiet (i); };
    if (index < 0 || index >= text.length() || ! explains (index))
        return {};

    int start = index;
    while (start > 0 && explains (start - 1))
        --start;
    int end = index + 1;
    while (end < text.length() && explains (end))
        ++end;
    return text.substring (start, end);
}
