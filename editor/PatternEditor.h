#pragma once

#include "editor/NotationTokeniser.h"
#include "editor/TextAroundCaret.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The text editor of the pattern program: coloured by the notation tokeniser, reporting edits
// at most once per 33 ms tick, underlining the compile error, noting a switch that waits for
// the next cycle, and hosting completion, signature help and hover explanations.
class PatternEditor : public juce::Component, public juce::CodeDocument::Listener, public juce::Timer
{
public:
    struct Suggestion
    {
        juce::String word;        // replaces the typed word
        juce::String description; // shown beside it
    };

    class Editor;
    class Overlay;
    class Completion;
    class Signature;

    PatternEditor();
    ~PatternEditor() override;

    // Replaces the document when the text differs; never reported through onChange.
    void setText (const juce::String& text);
    juce::String getText() const;
    void setDefinedNames (std::vector<std::string> names);
    void setPending (bool isPending);
    // byteOffset is the compiler's position in the text's UTF-8 form; -1 clears the underline.
    void setError (int byteOffset, const juce::String& message);
    bool hasEditorFocus() const;
    // One step back, as Ctrl+Z and the Undo button take it: the typing since the text last came
    // from outside first, then the processor's own step through onUndo.
    bool undoStep();
    // Whether undoStep has a step of this editor's own to take before onUndo's.
    bool canUndoTyping();
    // Hands the edits since the last report to onChange now rather than at the next tick; false
    // when there were none.
    bool reportChange();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    void timerCallback() override;
    void codeDocumentTextInserted (const juce::String& newText, int insertIndex) override;
    void codeDocumentTextDeleted (int startIndex, int endIndex) override;

    juce::String wordBeforeCaret (int& start) const;
    CallAtCaret callAroundCaret() const;
    void updateCompletion();
    void updateSignature();
    // Lays out whichever of the two popups show; together they lie apart and off the caret's line.
    void placePopups();
    void acceptCompletion();
    // Whether the word before the caret already reads as a complete word, which Return keeps.
    bool typedWordIsComplete() const;

    std::function<void()> onChange;
    // Ctrl+Z (Cmd+Z) or the Undo button once the typing since the text last came from outside is
    // undone: the step back is then the processor's.
    std::function<void()> onUndo;
    std::function<std::vector<Suggestion> (const juce::String& word, WordPlace place)> suggest;
    std::function<juce::String (const juce::String& word)> describeWord;
    std::function<bool (const juce::String& word)> isCompleteWord;

    juce::CodeDocument document;
    NotationTokeniser tokeniser;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<Overlay> overlay;
    std::unique_ptr<Completion> completion;
    std::unique_ptr<Signature> signature;
    int errorPosition = -1; // a character index
    juce::String errorMessage;
    bool pending = false;
    bool changed = false;

private:
    // The word the last acceptance put in, until the next update: that edit reopens no list.
    juce::String acceptedWord;

    // Closes the completion list on a press anywhere outside it, as Escape does.
    struct CompletionCloser : juce::MouseListener
    {
        explicit CompletionCloser (PatternEditor& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent& event) override;
        PatternEditor& owner;
    };
    CompletionCloser completionCloser{*this};

    // Where the error's character stood at the last tick.
    juce::Rectangle<int> underlineShown;
};

class PatternEditor::Editor : public juce::CodeEditorComponent, public juce::SettableTooltipClient
{
public:
    explicit Editor (PatternEditor& owner);

    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& event) override;

    PatternEditor& owner;
};

class PatternEditor::Overlay : public juce::Component
{
public:
    explicit Overlay (PatternEditor& owner);

    void paint (juce::Graphics& g) override;

    PatternEditor& owner;

private:
    void paintErrorUnderline (juce::Graphics& g);
};

class PatternEditor::Completion : public juce::Component
{
public:
    static constexpr int rowHeight = 24;
    static constexpr int width = 320;

    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // The rows the popup's height holds; the list scrolls through the rest.
    int shownRows() const;
    // The width of the column of words, in which each row's word shows whole.
    int wordColumnWidth (const juce::Font& wordFont) const;
    // Moves the selection by `step` rows, round the end, and scrolls it into view.
    void moveSelection (int step);

    std::vector<Suggestion> rows;
    int selected = 0;
    int firstShown = 0;
    // A row was picked with the arrow keys since the list opened.
    bool picked = false;
    std::function<void()> onAccept;
};

class PatternEditor::Signature : public juce::Component
{
public:
    static constexpr int width = 340;
    static constexpr int height = 40;

    Signature();

    void paint (juce::Graphics& g) override;

    juce::String verb;
    int argument = 0;
};
