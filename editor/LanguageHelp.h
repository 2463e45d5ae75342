#pragma once

#include "editor/PatternEditor.h"
#include "vocabulary/Reading.h"

#include <juce_core/juce_core.h>

#include <vector>

// What the completion list and the hover explanations read: the processor's musical settings
// and the pattern editor's text.
class HelpContext
{
public:
    virtual ~HelpContext() = default;

    virtual ostinel::Reading reading() const = 0;
    // The note a plain hit sounds.
    virtual int keyNote() const = 0;
    // The chord under the playing position, or "".
    virtual juce::String chordName() const = 0;
    // The notes the word sounds now, ascending.
    virtual std::vector<int> notesOfWord (const juce::String& word) const = 0;
    virtual juce::String documentText() const = 0;
};

// Sharps and the octave, middle C (60) written C3; "" outside 0 to 127.
juce::String noteName (int note);

// The word's notes as names joined by single blanks; "" when it sounds none.
juce::String notesText (const juce::String& word, const HelpContext& context);

// Every completion candidate for the typed word, in offering order, uncapped: after '%' the
// arpeggio's modes, in a call's change argument the change words, where only a number can stand
// none.
std::vector<PatternEditor::Suggestion> completionsFor (const juce::String& word, const HelpContext& context,
                                                       WordPlace place = WordPlace::step);

// Whether the word is complete as typed: a name the text defines, or a word that sounds notes.
bool readsAsCompleteWord (const juce::String& word, const HelpContext& context);

// How the word will be read, as one line of prose.
juce::String explainWord (const juce::String& word, const HelpContext& context);
