#include "editor/PatternEditor.h"

#include "editor/MonospacedFont.h"
#include "editor/Palette.h"
#include "editor/WordUnderMouse.h"
#include "language/NotationCharacters.h"

#include <cwctype>
#include <limits>

namespace
{
constexpr int tickMilliseconds = 33;

// The character whose cell holds the point, or -1 where there is none: beside or below the
// text, past a line's end. The code editor's nearest position is a boundary, with the cell
// under the point on either side of it, or far from it when the point is in empty space.
int characterAt (const juce::CodeEditorComponent& editor, juce::Point<int> point)
{
    auto& document = editor.getDocument();
    const auto nearest = editor.getPositionAt (point.x, point.y);
    const auto line = nearest.getLineNumber();
    const auto lineLength =
        juce::CodeDocument::Position (document, line, std::numeric_limits<int>::max()).getIndexInLine();
    for (const auto index : {nearest.getIndexInLine() - 1, nearest.getIndexInLine()})
    {
        if (index < 0 || index >= lineLength)
            continue;
        const juce::CodeDocument::Position character (document, line, index);
        const auto cell = editor.getCharacterBounds (character).withRight (
            editor.getCharacterBounds ({document, line, index + 1}).getX());
        if (cell.contains (point))
            return character.getPosition();
    }
    return -1;
}

bool isUnderlinedCharacter (juce::juce_wchar c)
{
    const bool symbol = c < 128 && quillmere::isNotationSymbol (static_cast<char> (c));
    return c != 0 && ! std::iswspace (static_cast<wint_t> (c)) && ! symbol;
}

// JUCE's code editor measures its stock monospaced face while it is built, before it takes ours;
// on a system with no monospaced face that width is zero and it divides by it. While one of these
// lives, the default look gives the embedded face for that name (and the typeface cache keeps it).
class EmbeddedMonospacedDefault : public juce::LookAndFeel_V4
{
public:
    EmbeddedMonospacedDefault() : previous (getDefaultLookAndFeel()) { setDefaultLookAndFeel (this); }
    ~EmbeddedMonospacedDefault() override { setDefaultLookAndFeel (&previous); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName())
            return monospacedFont (font.getHeight()).getTypefacePtr();
        return previous.getTypefaceForFont (font);
    }

private:
    juce::LookAndFeel& previous;
};
} // namespace

PatternEditor::PatternEditor()
{
    document.setNewLineCharacters ("\r\n");

    {
        const EmbeddedMonospacedDefault embeddedFace;
        editor = std::make_unique<Editor> (*this);
    }
    editor->setLineNumbersShown (false);
    editor->setScrollbarThickness (8);
    editor->setTabSize (2, true);
    editor->setFont (monospacedFont (20.0f));
    editor->setColourScheme (tokeniser.getDefaultColourScheme());
    editor->setColour (juce::CodeEditorComponent::backgroundColourId, Palette::panel);
    editor->setColour (juce::CodeEditorComponent::highlightColourId, Palette::amber.withAlpha (juce::uint8 (0x40)));
    editor->setColour (juce::CodeEditorComponent::defaultTextColourId, Palette::ink);
    editor->setColour (juce::CodeEditorComponent::lineNumberBackgroundId, Palette::panel);
    editor->setColour (juce::CaretComponent::caretColourId, Palette::amber);
    editor->setColour (juce::ScrollBar::thumbColourId, Palette::brightened (Palette::line, 0.3f));
    addAndMakeVisible (*editor);

    overlay = std::make_unique<Overlay> (*this);
    addAndMakeVisible (*overlay);

    signature = std::make_unique<Signature>();
    addChildComponent (*signature);

    completion = std::make_unique<Completion>();
    completion->onAccept = [this] { acceptCompletion(); };
    addChildComponent (*completion);

    document.addListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (&completionCloser);
    startTimer (tickMilliseconds);
}

PatternEditor::~PatternEditor()
{
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener (&completionCloser);
    document.removeListener (this);
}

void PatternEditor::setText (const juce::String& text)
{
    if (text == document.getAllContent())
        return;

    document.removeListener (this);
    const auto caret = editor->getCaretPos().getPosition();
    document.replaceAllContent (text);
    // The steps back from here are the processor's: what the text editor could undo or redo
    // across this would bring back a text the processor has left, such as one Undo took away.
    document.clearUndoHistory();
    editor->moveCaretTo ({document, juce::jmin (caret, document.getNumCharacters())}, false);
    document.addListener (this);

    completion->setVisible (false);
    signature->setVisible (false);
    overlay->repaint();
}

juce::String PatternEditor::getText() const
{
    return document.getAllContent();
}

void PatternEditor::setDefinedNames (std::vector<std::string> names)
{
    tokeniser.definedNames = std::move (names);
    editor->retokenise (0, document.getNumCharacters());
}

void PatternEditor::setPending (bool isPending)
{
    if (pending == isPending)
        return;
    pending = isPending;
    overlay->repaint();
}

void PatternEditor::setError (int byteOffset, const juce::String& message)
{
    const auto position = byteOffset < 0 ? -1 : characterIndexOfByte (getText(), byteOffset);
    if (position == errorPosition && message == errorMessage)
        return;
    errorPosition = position;
    errorMessage = message;
    overlay->repaint();
}

bool PatternEditor::hasEditorFocus() const
{
    return editor->hasKeyboardFocus (true);
}

void PatternEditor::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (Palette::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    if (hasEditorFocus())
    {
        g.setColour (Palette::amber.withAlpha (juce::uint8 (0x59)));
        g.drawRoundedRectangle (0.75f, 0.75f, juce::jmax (0.0f, w - 1.5f), juce::jmax (0.0f, h - 1.5f), 10.0f, 1.0f);
    }
}

void PatternEditor::resized()
{
    editor->setBounds (6, 4, juce::jmax (0, getWidth() - 12), juce::jmax (0, getHeight() - 8));
    overlay->setBounds (editor->getBounds());
}

void PatternEditor::focusOfChildComponentChanged (FocusChangeType)
{
    // The focus outline follows the code editor's focus.
    repaint();
}

void PatternEditor::timerCallback()
{
    const bool edited = reportChange();
    if (edited)
    {
        updateCompletion();
        updateSignature();
    }

    // The underline follows its character when the text is edited or scrolled; otherwise the
    // overlay shows what it showed.
    const auto underline =
        errorPosition >= 0 ? editor->getCharacterBounds ({document, errorPosition}) : juce::Rectangle<int>();
    if (edited || underline != underlineShown)
    {
        underlineShown = underline;
        overlay->repaint();
    }
}

bool PatternEditor::reportChange()
{
    if (! changed)
        return false;
    changed = false;
    if (onChange)
        onChange();
    return true;
}

void PatternEditor::codeDocumentTextInserted (const juce::String&, int)
{
    changed = true;
}

void PatternEditor::codeDocumentTextDeleted (int, int)
{
    changed = true;
}

juce::String PatternEditor::wordBeforeCaret (int& start) const
{
    return ::wordBeforeCaret (getText(), editor->getCaretPos().getPosition(), start);
}

CallAtCaret PatternEditor::callAroundCaret() const
{
    return ::callAroundCaret (getText(), editor->getCaretPos().getPosition());
}

PatternEditor::Editor::Editor (PatternEditor& o) : juce::CodeEditorComponent (o.document, &o.tokeniser), owner (o) {}

bool PatternEditor::Editor::keyPressed (const juce::KeyPress& key)
{
    const bool plain = ! key.getModifiers().isAnyModifierKeyDown();
    auto& popup = *owner.completion;
    const auto rows = static_cast<int> (popup.rows.size());

    if (popup.isVisible() && plain && rows > 0)
    {
        if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::upKey))
        {
            popup.moveSelection (key.isKeyCode (juce::KeyPress::downKey) ? 1 : rows - 1);
            popup.picked = true;
            return true;
        }
        // Return after a word that is complete as typed starts a new line, unless a row was
        // picked: e3'm stays minor rather than becoming the first row, e3'maj.
        const bool keepsWord =
            key.isKeyCode (juce::KeyPress::returnKey) && ! popup.picked && owner.typedWordIsComplete();
        if (keepsWord)
            popup.setVisible (false);
        else if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::tabKey))
        {
            owner.acceptCompletion();
            return true;
        }
        if (key.isKeyCode (juce::KeyPress::escapeKey))
        {
            popup.setVisible (false);
            return true;
        }
    }

    if (plain && key.isKeyCode (juce::KeyPress::escapeKey))
    {
        giveAwayKeyboardFocus();
        return true;
    }

    if (key == juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0))
        return owner.undoStep();

    return juce::CodeEditorComponent::keyPressed (key);
}

// Typing is stepped back in the text editor's own steps, even before the tick hands it over;
// past the text that last came from outside, the step back is the processor's.
bool PatternEditor::undoStep()
{
    if (canUndoTyping())
        return editor->undo();

    // Typing the tick has not handed over yet goes first, so that the processor steps back from
    // the text on screen and not from an older one.
    reportChange();
    if (onUndo)
        onUndo();
    return true;
}

bool PatternEditor::canUndoTyping()
{
    return document.getUndoManager().canUndo();
}

void PatternEditor::Editor::mouseMove (const juce::MouseEvent& event)
{
    if (! owner.describeWord)
        return;

    const auto word = wordUnderMouse (owner.getText(), characterAt (*this, event.getPosition()));
    setTooltip (word.isEmpty() ? juce::String() : owner.describeWord (word));
}

void PatternEditor::CompletionCloser::mouseDown (const juce::MouseEvent& event)
{
    auto& popup = *owner.completion;
    if (popup.isVisible() && event.eventComponent != &popup && ! popup.isParentOf (event.eventComponent))
        popup.setVisible (false);
}

PatternEditor::Overlay::Overlay (PatternEditor& o) : owner (o)
{
    setInterceptsMouseClicks (false, false);
}

void PatternEditor::Overlay::paint (juce::Graphics& g)
{
    if (owner.errorPosition >= 0)
        paintErrorUnderline (g);

    if (owner.pending)
    {
        g.setColour (Palette::amber.withAlpha (juce::uint8 (0xe6)));
        g.setFont (juce::Font (11.0f));
        g.drawText ("at the next cycle", 10, 4, juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight() - 8),
                    juce::Justification::topRight, true);
    }
}

void PatternEditor::Overlay::paintErrorUnderline (juce::Graphics& g)
{
    const auto& document = owner.document;
    const auto r = owner.editor->getCharacterBounds ({document, owner.errorPosition});

    // The error's character and the rest of its word, all at the first character's width.
    auto width = static_cast<float> (r.getWidth());
    auto position = juce::CodeDocument::Position (document, owner.errorPosition);
    if (isUnderlinedCharacter (position.getCharacter()))
        for (int added = 0; added < 24; ++added)
        {
            position.moveBy (1);
            if (position.getPosition() >= document.getNumCharacters() ||
                ! isUnderlinedCharacter (position.getCharacter()))
                break;
            width += static_cast<float> (r.getWidth());
        }
    width = juce::jmax (width, 8.0f);

    const auto x = static_cast<float> (r.getX());
    const auto y0 = static_cast<float> (r.getBottom() - 2);
    juce::Path wave;
    wave.startNewSubPath (x, y0);
    for (auto px = x; px < x + width; px += 4.0f)
        wave.lineTo (px + 2.0f, static_cast<int> (px / 4.0f) % 2 != 0 ? y0 + 2.0f : y0 - 2.0f);

    g.setColour (Palette::alert);
    g.strokePath (wave, juce::PathStrokeType (1.5f));
}
