// The pattern editor's language help: the completion and signature popups.

#include "editor/MonospacedFont.h"
#include "editor/NotationColours.h"
#include "editor/Palette.h"
#include "editor/PatternEditor.h"
#include "language/FunctionWords.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace
{
constexpr size_t maxRows = 8;

// Shows the popup without a focused editor, so that pictures of it can be taken.
bool snapshotMode()
{
    static const bool on = std::getenv ("OSTINEL_SNAPSHOT") != nullptr;
    return on;
}

void paintPopupFrame (juce::Graphics& g, const juce::Component& popup)
{
    const auto w = static_cast<float> (popup.getWidth());
    const auto h = static_cast<float> (popup.getHeight());
    g.setColour (Palette::field);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (Palette::line);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 6.0f, 1.0f);
}
} // namespace

void PatternEditor::updateCompletion()
{
    int start = 0;
    const auto word = wordBeforeCaret (start);

    // The word just accepted is what the user chose: the list does not open again to offer more.
    const bool justAccepted = word.isNotEmpty() && word == std::exchange (acceptedWord, {});

    if (word.isEmpty() || justAccepted || ! suggest || (! hasEditorFocus() && ! snapshotMode()))
    {
        completion->setVisible (false);
        return;
    }

    auto list = suggest (word, placeOfWord (getText(), start));
    list.erase (std::remove_if (list.begin(), list.end(), [&] (const Suggestion& s) { return s.word == word; }),
                list.end());
    if (list.empty())
    {
        completion->setVisible (false);
        return;
    }
    if (list.size() > maxRows)
        list.resize (maxRows);

    completion->rows = std::move (list);
    completion->selected = 0;
    completion->firstShown = 0;
    completion->picked = false;

    // A list taller than the pattern editor would be cut at its edge: it shows the rows that fit
    // and scrolls through the others.
    const auto r = editor->getCharacterBounds (editor->getCaretPos());
    const auto fitting = juce::jmax (1, getHeight() / Completion::rowHeight);
    const auto height = juce::jmin (static_cast<int> (completion->rows.size()), fitting) * Completion::rowHeight;
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - Completion::width), editor->getX() + r.getX());
    const auto below = editor->getY() + r.getBottom();
    const auto y =
        below + 4 + height > getHeight() ? juce::jmax (0, editor->getY() + r.getY() - 4 - height) : below + 4;

    completion->setBounds (x, y, Completion::width, height);
    completion->setVisible (true);
    completion->toFront (false);
    completion->repaint();
}

void PatternEditor::updateSignature()
{
    const auto call = callAroundCaret();
    if (call.verb.isEmpty())
    {
        signature->setVisible (false);
        return;
    }

    signature->verb = call.verb;
    signature->argument = call.argument;

    const auto r = editor->getCharacterBounds (editor->getCaretPos());
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - Signature::width), editor->getX() + r.getX() - 20);
    const auto top = editor->getY() + r.getY();
    const auto bottom = top + r.getHeight();
    auto y = getHeight() >= bottom + 44 ? bottom + 4 : juce::jmax (0, top - 44);

    // Over the completion list it would hide the row that Return takes: it moves to the caret
    // line's other side, or past the list, where there is room.
    if (completion->isVisible())
    {
        const auto list = completion->getBounds();
        const auto clear = [&] (int candidate)
        {
            const juce::Rectangle<int> placed (x, candidate, Signature::width, Signature::height);
            return candidate >= 0 && placed.getBottom() <= getHeight() && ! list.intersects (placed);
        };
        for (const auto candidate : { y, y > top ? top - 44 : bottom + 4, list.getBottom() + 4, list.getY() - 44 })
            if (clear (candidate))
            {
                y = candidate;
                break;
            }
    }

    signature->setBounds (x, y, Signature::width, Signature::height);
    signature->setVisible (true);
    signature->toFront (false);
    signature->repaint();
}

void PatternEditor::acceptCompletion()
{
    if (! completion->isVisible() || completion->rows.empty())
        return;

    int start = 0;
    wordBeforeCaret (start);
    const auto chosen = completion->rows[static_cast<size_t> (completion->selected)].word;
    const auto caret = editor->getCaretPos().getPosition();

    document.deleteSection (start, caret);
    document.insertText (start, chosen);
    editor->moveCaretTo ({document, start + chosen.length()}, false);
    completion->setVisible (false);
    acceptedWord = chosen;
}

bool PatternEditor::typedWordIsComplete() const
{
    int start = 0;
    const auto word = wordBeforeCaret (start);
    if (word.isEmpty())
        return false;
    // Letters after '%' are a mode as typed: u is up, which Return keeps rather than taking ud.
    if (placeOfWord (getText(), start) == WordPlace::arpeggioMode)
        return true;
    return isCompleteWord && isCompleteWord (word);
}

int PatternEditor::Completion::shownRows() const
{
    return juce::jmin (static_cast<int> (rows.size()), juce::jmax (1, getHeight() / rowHeight));
}

void PatternEditor::Completion::moveSelection (int step)
{
    const auto count = static_cast<int> (rows.size());
    if (count == 0)
        return;
    selected = (selected + step) % count;
    firstShown = juce::jlimit (selected - shownRows() + 1, selected, firstShown);
    repaint();
}

void PatternEditor::Completion::mouseUp (const juce::MouseEvent& event)
{
    if (rows.empty())
        return;
    const auto row = firstShown + juce::jmax (0, event.getPosition().y) / rowHeight;
    selected = juce::jlimit (0, static_cast<int> (rows.size()) - 1, row);
    if (onAccept)
        onAccept();
}

void PatternEditor::Completion::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    const auto last = static_cast<int> (rows.size()) - shownRows();
    firstShown = juce::jlimit (0, juce::jmax (0, last), firstShown + (wheel.deltaY > 0.0f ? -1 : 1));
    repaint();
}

void PatternEditor::Completion::paint (juce::Graphics& g)
{
    paintPopupFrame (g, *this);

    const auto w = getWidth();
    const auto wordWidth = juce::jmin (92, juce::jmax (0, w - 16));
    const auto wordFont = monospacedFont (14.0f);
    const juce::Font descriptionFont (12.0f);

    const auto shown = shownRows();
    for (int i = firstShown; i < firstShown + shown && i < static_cast<int> (rows.size()); ++i)
    {
        const auto& row = rows[static_cast<size_t> (i)];
        const auto top = (i - firstShown) * rowHeight + 1;
        const bool isSelected = i == selected;

        if (isSelected)
        {
            g.setColour (Palette::amber.withAlpha (juce::uint8 (0x33)));
            g.fillRoundedRectangle (4.0f, static_cast<float> (top), static_cast<float> (juce::jmax (0, w - 8)), 22.0f,
                                    4.0f);
        }

        g.setFont (wordFont);
        g.setColour (isSelected ? Palette::ink : Palette::brightened (Palette::muted, 0.35f));
        g.drawText (row.word, 12, top, wordWidth, 22, juce::Justification::centredLeft, true);

        g.setFont (descriptionFont);
        g.setColour (isSelected ? Palette::ink.withAlpha (juce::uint8 (0xd9)) : Palette::muted);
        g.drawText (row.description, wordWidth + 12, top, juce::jmax (0, (w - 16) - wordWidth - 6), 22,
                    juce::Justification::centredLeft, true);
    }

    // A thumb at the right edge tells a list that scrolls from one that ends.
    const auto count = static_cast<int> (rows.size());
    if (shown < count)
    {
        const auto track = static_cast<float> (juce::jmax (0, getHeight() - 8));
        g.setColour (Palette::brightened (Palette::line, 0.3f));
        g.fillRoundedRectangle (static_cast<float> (w - 6),
                                4.0f + track * static_cast<float> (firstShown) / static_cast<float> (count), 3.0f,
                                track * static_cast<float> (shown) / static_cast<float> (count), 1.5f);
    }
}

PatternEditor::Signature::Signature()
{
    setInterceptsMouseClicks (false, false);
}

void PatternEditor::Signature::paint (juce::Graphics& g)
{
    const auto& args = quillmere::signatureHelp (verb.toStdString());
    if (args.empty())
        return;

    paintPopupFrame (g, *this);

    const auto count = static_cast<int> (args.size());
    const auto active = argument < 0 ? 0 : juce::jmin (argument, count - 1);
    const auto m = static_cast<float> (juce::jmax (0, getHeight() - 10));
    const auto lineH = juce::jmin (m, 17.0f);
    const auto textW = static_cast<float> (juce::jmax (0, getWidth() - 20));

    const auto font = monospacedFont (13.0f);
    g.setFont (font);
    const auto opening = verb + "(";
    g.setColour (NotationColours::verb);
    g.drawText (opening, juce::Rectangle<float> (10.0f, 5.0f, textW, lineH), juce::Justification::centredLeft);
    auto x = 10.0f + font.getStringWidthFloat (opening);

    for (int i = 0; i < count; ++i)
    {
        const auto& arg = args[static_cast<size_t> (i)];
        auto label = arg.optional ? "[" + juce::String (arg.name) + "]" : juce::String (arg.name);
        if (i + 1 < count)
            label += ", ";
        g.setColour (i == active ? Palette::amber : Palette::muted);
        g.drawText (label, juce::Rectangle<float> (x, 5.0f, 200.0f, lineH), juce::Justification::centredLeft);
        x += font.getStringWidthFloat (label);
    }
    g.setColour (Palette::muted);
    g.drawText (")", juce::Rectangle<float> (x, 5.0f, 20.0f, lineH), juce::Justification::centredLeft);

    const auto helpH = juce::jmin (m, 16.0f);
    g.setFont (juce::Font (12.0f));
    g.setColour (Palette::ink.withAlpha (juce::uint8 (0xe6)));
    g.drawText (args[static_cast<size_t> (active)].text, juce::Rectangle<float> (10.0f, m + 5.0f - helpH, textW, helpH),
                juce::Justification::centredLeft);
}
