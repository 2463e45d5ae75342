#include "editor/TextAroundCaret.h"

#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"

#include <cwctype>

namespace
{
bool isWordCharacter (juce::juce_wchar c)
{
    const bool symbol = c < 128 && quillmere::isNotationSymbol (static_cast<char> (c));
    return c != 0 && ! std::iswspace (static_cast<wint_t> (c)) && ! symbol;
}

bool isNameCharacter (juce::juce_wchar c)
{
    return std::iswalnum (static_cast<wint_t> (c)) || c == '_';
}

juce::Array<juce::juce_wchar> charactersOf (const juce::String& text)
{
    juce::Array<juce::juce_wchar> characters;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        characters.add (p.getAndAdvance());
    return characters;
}

// Marks the parser reads a number straight after: a letter there is an error, not a new step.
bool takesNumber (juce::juce_wchar c)
{
    return c == '*' || c == '/' || c == ':' || c == '@';
}

// The '(' of the innermost bracket open before end, on its line, and the commas between them; -1
// when that bracket is a group's or an alternation's, or there is none.
int openParenthesisBefore (const juce::Array<juce::juce_wchar>& characters, int end, int& commas)
{
    int depth = 0;
    commas = 0;
    for (int i = juce::jmin (end, characters.size()) - 1; i >= 0; --i)
    {
        const auto c = characters[i];
        if (c == '\n')
            return -1;
        if (c == ')' || c == ']' || c == '>')
            ++depth;
        else if (c == ',' && depth == 0)
            ++commas;
        else if (c == '(' || c == '[' || c == '<')
        {
            if (depth == 0)
                return c == '(' ? i : -1;
            --depth;
        }
    }
    return -1;
}

template <typename IsNameCharacter>
juce::String nameBefore (const juce::String& text, const juce::Array<juce::juce_wchar>& characters, int end,
                         IsNameCharacter isName)
{
    int start = end;
    while (start > 0 && isName (characters[start - 1]))
        --start;
    return text.substring (start, end);
}

// Whether the innermost bracket open before end, on its line, is the '(' of a Euclidean block:
// one that no function word stands right before.
bool insideEuclideanBlock (const juce::String& text, const juce::Array<juce::juce_wchar>& characters, int end)
{
    int commas = 0;
    const int open = openParenthesisBefore (characters, end, commas);
    return open >= 0 && quillmere::functionWordKind (nameBefore (text, characters, open, isWordCharacter).toStdString()) == 0;
}
} // namespace

juce::String wordBeforeCaret (const juce::String& text, int caret, int& start)
{
    const auto characters = charactersOf (text);
    const auto p = juce::jlimit (0, characters.size(), caret);
    start = p;

    if (p < characters.size() && isWordCharacter (characters[p]))
        return {};

    while (start > 0 && isWordCharacter (characters[start - 1]))
        --start;
    return text.substring (start, p);
}

WordPlace placeOfWord (const juce::String& text, int start)
{
    const auto characters = charactersOf (text);
    const auto p = juce::jlimit (0, characters.size(), start);
    const auto mark = p > 0 ? characters[p - 1] : juce::juce_wchar (0);

    if (mark == '%')
        return WordPlace::arpeggioMode;
    if (takesNumber (mark) || insideEuclideanBlock (text, characters, p))
        return WordPlace::number;
    const auto call = callAroundCaret (text, p);
    if (quillmere::takesOnlyChangeWord (call.verb.toStdString(), call.argument))
        return WordPlace::changeWord;
    return WordPlace::step;
}

CallAtCaret callAroundCaret (const juce::String& text, int caret)
{
    const auto characters = charactersOf (text);
    // Inside a group or an alternation of an argument the call's help would mislead.
    int argument = 0;
    const int open = openParenthesisBefore (characters, caret, argument);
    if (open < 0)
        return {};
    const auto name = nameBefore (text, characters, open, isNameCharacter);
    if (quillmere::functionWordKind (name.toStdString()) > 0)
        return {name, argument};
    return {};
}

int characterIndexOfByte (const juce::String& text, int byteOffset)
{
    if (byteOffset < 0)
        return -1;

    int index = 0;
    int bytes = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
    {
        bytes += static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (p.getAndAdvance()));
        if (bytes > byteOffset)
            break;
    }
    return index;
}
