/*
 * Walks a pattern text one character at a time, gathers runs of word characters into words, and
 * hands each sounding word to a classifier that sets the readout flags. A "//" comment runs to the
 * line end and drops its words. Words inside parentheses and words right after an argument sign
 * are dropped too. A newline ends the word and clears the comment and parenthesis state. The
 * classifier ignores the text's own names and drum words, and marks any other word that is not a
 * chord word as using the key note. For chord words it records an apostrophe suffix and whether
 * the root is a degree or a note name.
 */
#include "processor/ReadoutFlags.h"

#include "vocabulary/Vocabulary.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cwctype>

namespace
{
bool isWordCharacter (juce::juce_wchar c)
{
    // Besides letters and digits, '#', the apostrophe, '+' and '-' stay inside a word, so "-2" and
    // "c'maj" each read as one word.
    return std::iswalnum (static_cast<wint_t> (c)) != 0 || c == '#' || c == '\'' || c == '+' || c == '-';
}

// A word after one of these is an argument (x*16, x?0.5), never a sound.
bool startsArgument (juce::juce_wchar previous)
{
    // previous is 0 before the first character, and 0 never starts an argument.
    return previous != 0 && juce::String ("*/!?@^:%.").containsChar (previous);
}

class WordClassifier
{
public:
    WordClassifier (const std::vector<std::string>& names, ReadoutFlags& result) : definedNames (names), flags (result) {}

    void classify (const std::string& word)
    {
        // Empty words, made by the many endWord calls between characters that form no word, and
        // names the text defines itself are not classified.
        if (word.empty() || std::find (definedNames.begin(), definedNames.end(), word) != definedNames.end())
            return;

        const auto& vocabulary = ostinel::Vocabulary::instance();
        if (vocabulary.isDrumWord (word))
            return;

        // A word the vocabulary knows as neither a drum word nor a chord word counts as needing
        // the key note.
        if (! vocabulary.isChordWord (word))
        {
            flags.usesKeyNote = true;
            return;
        }

        const auto apostrophe = word.find ('\'');
        if (apostrophe != std::string::npos)
            flags.usesChordSuffix = true;

        // The root is the part before the apostrophe, or the whole word when there is none, since
        // npos takes everything. A root of "3" or "-2" is a degree, and "c" is a note name.
        const auto root = word.substr (0, apostrophe);
        if (! root.empty() && (juce::CharacterFunctions::isDigit (root[0]) || root[0] == '-'))
            flags.usesDegrees = true;
        else
            flags.usesNoteNames = true;
    }

private:
    const std::vector<std::string>& definedNames;
    ReadoutFlags& flags;
};
} // namespace

ReadoutFlags scanReadout (std::string_view text, const std::vector<std::string>& definedNames)
{
    ReadoutFlags flags;
    WordClassifier classifier (definedNames, flags);

    juce::String word;
    bool inComment = false, inParentheses = false, skipping = false;
    juce::juce_wchar previous = 0;

    auto endWord = [&] {
        classifier.classify (word.toStdString());
        word.clear();
    };

    const auto whole = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    for (auto p = whole.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '\n')
        {
            inComment = inParentheses = false;
            endWord();
            skipping = false;
        }
        else if (c == '/' && *(p + 1) == '/')
        {
            endWord();
            inComment = true;
        }
        else if (inComment)
        {
            endWord();
        }
        else if (c == '(' || c == ')')
        {
            endWord();
            inParentheses = c == '(';
        }
        else if (! isWordCharacter (c))
        {
            endWord();
            skipping = false;
        }
        else
        {
            // Skipping is decided at a word's first character and holds until the word ends. In
            // "x*16", '1' follows '*', so both "1" and "6" are dropped even though digits are word
            // characters.
            if (word.isEmpty() && ! skipping)
                skipping = inParentheses || startsArgument (previous);

            if (! skipping)
                word += c;
        }

        previous = c;
    }

    endWord();
    return flags;
}
