/*
 * Splits the pattern text into coloured tokens, one per readNextToken call, each returned as a
 * TokenType. Signs are classified by their first character; other text goes to readToken, which
 * reads a word, peeks at the next non-blank character to spot definitions and function-word calls,
 * and leaves the rest to classifyWord. lastTokenType carries the previous type across calls, so a
 * digit counts as a number only right after a sign or number. getDefaultColourScheme adds colours
 * in the order of NotationColours::table, which must match the TokenType values.
 */
#include "editor/NotationTokeniser.h"

#include "editor/NotationColours.h"
#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"
#include "vocabulary/NoteNames.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace
{
// The range check comes before the cast, so a wide character cannot be cut down to a char that
// matches a symbol.
bool isAsciiSymbol (juce::juce_wchar c)
{
    return c < 128 && quillmere::isNotationSymbol (static_cast<char> (c));
}

bool endsWord (juce::juce_wchar c)
{
    // A word ends at the end of the text (0), at whitespace, or at any notation sign.
    return c == 0 || std::iswspace (static_cast<wint_t> (c)) || isAsciiSymbol (c);
}

bool isOneOf (juce::juce_wchar c, const char* characters)
{
    // The 0 check is needed: strchr finds the terminating null, so 0 would count as one of the
    // characters.
    return c != 0 && std::strchr (characters, static_cast<int> (c)) != nullptr;
}

// The iterator is taken by value, so this looks ahead without consuming anything.
juce::juce_wchar nextNonBlank (juce::CodeDocument::Iterator source)
{
    source.skipWhitespace();
    return source.peekNextChar();
}

bool isAsciiDigits (const std::string& text)
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), [] (char c) { return quillmere::isDigit (c); });
}
} // namespace

int NotationTokeniser::readNextToken (juce::CodeDocument::Iterator& source)
{
    const auto start = source.getPosition();
    source.skipWhitespace();
    // Whether blanks came before the token; it decides the number rule below.
    const bool blankBefore = source.getPosition() != start;
    const auto c = source.peekNextChar();

    if (c == 0)
    {
        source.skip();
        return plain;
    }

    int type = plain;

    if (c == '/')
    {
        // A copy lets the second character be checked without consuming the first.
        auto after = source;
        after.skip();
        if (after.peekNextChar() == '/')
        {
            source.skipToEndOfLine();
            type = comment;
        }
        else
        {
            source.skip();
            type = modifier;
        }
    }
    else if (isOneOf (c, ",<>[]|"))
    {
        source.skip();
        type = bracket;
    }
    else if (c == '~' || c == '_')
    {
        source.skip();
        type = rest;
    }
    else if (c == '%')
    {
        source.skip();
        // Letters, then digits, all part of one modifier: "%3x" takes "%3" and leaves x for the
        // next token.
        while (std::iswalpha (static_cast<wint_t> (source.peekNextChar())))
            source.skip();
        while (std::iswdigit (static_cast<wint_t> (source.peekNextChar())))
            source.skip();
        type = modifier;
    }
    else if (isOneOf (c, "!()*.:=?@^"))
    {
        source.skip();
        type = modifier;
    }
    else if (std::iswdigit (static_cast<wint_t> (c)) && ! blankBefore &&
             (lastTokenType == modifier || lastTokenType == number))
    {
        // A count, weight or argument written right after its sign.
        while (std::iswdigit (static_cast<wint_t> (source.peekNextChar())) || source.peekNextChar() == '.')
            source.skip();
        type = number;
    }
    else if (isAsciiSymbol (c))
    {
        source.skip();
        type = modifier;
    }
    else
    {
        // Only word characters reach here, so readToken consumes at least one character and the
        // tokeniser always moves on.
        type = readToken (source);
    }

    lastTokenType = type;
    return type;
}

int NotationTokeniser::readToken (juce::CodeDocument::Iterator& source)
{
    juce::String text;
    while (! endsWord (source.peekNextChar()))
        text += source.nextChar();

    const auto word = text.toStdString();
    const auto after = nextNonBlank (source);
    // A word followed by = is being defined.
    if (after == '=')
        return name;
    if (after == '(' && quillmere::functionWordKind (word) > 0)
        return verb;

    return classifyWord (word);
}

int NotationTokeniser::classifyWord (const std::string& word) const
{
    // The user's own definitions come first, over any vocabulary meaning.
    if (std::find (definedNames.begin(), definedNames.end(), word) != definedNames.end())
        return name;

    // Octave marks say nothing about what kind of word it is.
    auto core = word;
    // Trailing + and − are stripped but one character is always kept: "c++" becomes "c", "3+"
    // becomes "3", "-" stays.
    while (core.size() > 1 && (core.back() == '+' || core.back() == '-'))
        core.pop_back();

    const auto& vocabulary = ostinel::Vocabulary::instance();
    // Whatever follows the first apostrophe must be a chord name, otherwise the word is an error.
    if (const auto quote = core.find ('\''); quote != std::string::npos)
        return vocabulary.isChordName (std::string_view (core).substr (quote + 1)) ? chord : error;

    if (vocabulary.isDrumWord (core))
        return drum;

    if (ostinel::noteNumberFromName (core) >= 0)
        return note;

    // A leading minus makes a negative degree: "-2" is a degree, while a lone "-" is not stripped
    // and ends plain.
    if (core.size() > 1 && core.front() == '-')
        core.erase (0, 1);

    return isAsciiDigits (core) ? degree : plain;
}

juce::CodeEditorComponent::ColourScheme NotationTokeniser::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    for (const auto& row : NotationColours::table())
        scheme.set (row.name, row.colour);
    return scheme;
}
