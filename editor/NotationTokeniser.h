#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <string>
#include <vector>

// Colours the pattern text by how each word will be read: the notation's own signs by
// character, words by the vocabulary, the user's definitions and the function words.
// It looks at one token and the next non-blank character after it, and never fails.
class NotationTokeniser : public juce::CodeTokeniser
{
public:
    enum TokenType
    {
        plain = 0,
        note,
        drum,
        degree,
        chord,
        rest,
        bracket,
        modifier,
        number,
        comment,
        name,
        verb,
        error
    };

    int readNextToken (juce::CodeDocument::Iterator& source) override;
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    // The names the user's program defines; set by the pattern editor.
    std::vector<std::string> definedNames;

private:
    int readToken (juce::CodeDocument::Iterator& source);
    int classifyWord (const std::string& word) const;

    // The number rule depends on the token read just before, across calls.
    int lastTokenType = plain;
};
