#pragma once

#include <juce_core/juce_core.h>

// What the pattern editor reads around its caret; positions are character indices.

// The word that ends at the caret and, through start, where it begins. A caret standing
// inside a word gives "" (nothing is being typed at its end).
juce::String wordBeforeCaret (const juce::String& text, int caret, int& start);

// What the notation reads in a word that begins where the last mark left off.
enum class WordPlace
{
    step,         // a word of its own: a note, a drum, a name, a function word
    arpeggioMode, // right after '%': the arpeggio's mode letters and count
    number,       // right after * / : @, or inside a Euclidean block: only a number
    changeWord,   // an argument such as every's second: only a change word, rev, invert or palindrome
};

// The place of the word that begins at start, on the caret's line.
WordPlace placeOfWord (const juce::String& text, int start);

// The function-word call whose parentheses hold the caret, on the caret's line.
struct CallAtCaret
{
    juce::String verb; // empty when there is no call
    int argument = 0;  // the index of the argument the caret is in
};

CallAtCaret callAroundCaret (const juce::String& text, int caret);

// The character index of a byte offset into the text's UTF-8 form: the compiler counts bytes.
int characterIndexOfByte (const juce::String& text, int byteOffset);
