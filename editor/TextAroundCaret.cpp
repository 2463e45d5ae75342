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

CallAtCaret callAroundCaret (const juce::String& text, int caret)
{
    const auto characters = charactersOf (text);
    int depth = 0;
    int argument = 0;

    for (int i = juce::jmin (caret, characters.size()) - 1; i >= 0; --i)
    {
        const auto c = characters[i];
        if (c == ')' || c == '>' || c == ']')
        {
            ++depth;
        }
        else if (c == '(')
        {
            if (depth > 0)
            {
                --depth;
                continue;
            }
            int nameStart = i;
            while (nameStart > 0 && isNameCharacter (characters[nameStart - 1]))
                --nameStart;
            const auto name = text.substring (nameStart, i);
            if (quillmere::functionWordKind (name.toStdString()) > 0)
                return {name, argument};
            return {};
        }
        else if (c == ',')
        {
            if (depth == 0)
                ++argument;
        }
        else if (c == '<' || c == '[')
        {
            // Inside a group or an alternation of an argument: the call's help would mislead.
            if (depth == 0)
                return {};
            --depth;
        }
        else if (c == '\n')
        {
            return {};
        }
    }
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
