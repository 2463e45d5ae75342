// The pattern editor's language help: the completion and signature popups.

#include "editor/MonospacedFont.h"
#include "editor/NotationColours.h"
#include "editor/Palette.h"
#include "editor/PatternEditor.h"
#include "language/FunctionWords.h"

#include <algorithm>
#include <cmath>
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

struct PopupPlaces
{
    juce::Rectangle<int> list;
    juce::Rectangle<int> signature;
};

// Where the completion list of `rows` rows and the call help go around the caret's line, in an
// area of size W x H. Alone, the list opens below the line, or above it where it would run past
// the bottom, and scrolls through the rows the area cannot hold. With the call help the two lie
// apart and off the line: the list keeps to one side of it and scrolls through the rows that do
// not fit there, and the help goes to the line's other side, or past the list. The way that
// shows the most rows wins, the list below the line first.
PopupPlaces placesAroundLine (juce::Rectangle<int> line, int W, int H, int rows, bool withSignature)
{
    constexpr int gap = 4;
    constexpr int rowHeight = PatternEditor::Completion::rowHeight;
    constexpr int helpHeight = PatternEditor::Signature::height;
    const auto within = [] (int length, int size, int at)
    { return juce::jlimit (0, juce::jmax (0, length - size), at); };
    const auto roomAbove = line.getY();
    const auto roomBelow = H - line.getBottom();

    PopupPlaces places;
    places.list.setBounds (within (W, PatternEditor::Completion::width, line.getX()), 0,
                           PatternEditor::Completion::width, 0);
    places.signature.setBounds (within (W, PatternEditor::Signature::width, line.getX() - 20), 0,
                                PatternEditor::Signature::width, helpHeight);

    if (! withSignature)
    {
        const auto height = juce::jmin (rows, juce::jmax (1, H / rowHeight)) * rowHeight;
        places.list.setY (roomBelow < gap + height ? juce::jmax (0, line.getY() - gap - height)
                                                   : line.getBottom() + gap);
        places.list.setHeight (height);
        return places;
    }
    if (rows == 0)
    {
        places.signature.setY (roomBelow >= gap + helpHeight ? line.getBottom() + gap
                                                             : juce::jmax (0, line.getY() - gap - helpHeight));
        return places;
    }

    int bestShown = -1;
    bool bestBelow = true, bestPast = false;
    for (const bool below : {true, false})
        for (const bool past : {false, true})
        {
            if (! past && (below ? roomAbove : roomBelow) < gap + helpHeight)
                continue;
            const auto room = (below ? roomBelow : roomAbove) - gap - (past ? gap + helpHeight : 0);
            const auto shown = juce::jlimit (0, rows, room / rowHeight);
            if (shown > bestShown)
            {
                bestShown = shown;
                bestBelow = below;
                bestPast = past;
            }
        }

    // An area too low for even one row keeps it inside, over whatever lies there.
    const auto height = juce::jmax (1, bestShown) * rowHeight;
    places.list.setY (within (H, height, bestBelow ? line.getBottom() + gap : line.getY() - gap - height));
    places.list.setHeight (height);

    const auto helpY = bestPast ? (bestBelow ? places.list.getBottom() + gap : places.list.getY() - gap - helpHeight)
                                : (bestBelow ? line.getY() - gap - helpHeight : line.getBottom() + gap);
    places.signature.setY (within (H, helpHeight, helpY));
    return places;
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

    std::vector<Suggestion> list;
    if (word.isNotEmpty() && ! justAccepted && suggest && (hasEditorFocus() || snapshotMode()))
    {
        list = suggest (word, placeOfWord (getText(), start));
        list.erase (std::remove_if (list.begin(), list.end(), [&] (const Suggestion& s) { return s.word == word; }),
                    list.end());
        if (list.size() > maxRows)
            list.resize (maxRows);
    }

    completion->setVisible (! list.empty());
    if (! list.empty())
    {
        completion->rows = std::move (list);
        completion->selected = 0;
        completion->firstShown = 0;
        completion->picked = false;
    }
    placePopups();
}

void PatternEditor::updateSignature()
{
    const auto call = callAroundCaret();
    signature->setVisible (call.verb.isNotEmpty());
    if (call.verb.isNotEmpty())
    {
        signature->verb = call.verb;
        signature->argument = call.argument;
    }
    placePopups();
}

void PatternEditor::placePopups()
{
    const auto r = editor->getCharacterBounds (editor->getCaretPos()).translated (editor->getX(), editor->getY());
    const auto rows = completion->isVisible() ? static_cast<int> (completion->rows.size()) : 0;
    const auto places = placesAroundLine (r, getWidth(), getHeight(), rows, signature->isVisible());

    const auto show = [] (juce::Component& popup, juce::Rectangle<int> bounds)
    {
        if (! popup.isVisible())
            return;
        popup.setBounds (bounds);
        popup.toFront (false);
        popup.repaint();
    };
    show (*completion, places.list);
    show (*signature, places.signature);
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

int PatternEditor::Completion::wordColumnWidth (const juce::Font& wordFont) const
{
    // Words that begin alike, such as c3'maj7'spread and c3'maj7'shell, are told apart only by
    // their ends: the column holds the longest word whole, and the description keeps a third.
    constexpr int narrowest = 92, gap = 8;
    float widest = 0.0f;
    for (const auto& row : rows)
        widest = juce::jmax (widest, wordFont.getStringWidthFloat (row.word));
    const auto room = juce::jmax (0, getWidth() - 16);
    const auto wanted = juce::jmax (narrowest, static_cast<int> (std::ceil (widest)) + gap);
    return juce::jmin (wanted, juce::jmax (juce::jmin (narrowest, room), room * 2 / 3));
}

void PatternEditor::Completion::paint (juce::Graphics& g)
{
    paintPopupFrame (g, *this);

    const auto w = getWidth();
    const auto wordFont = monospacedFont (14.0f);
    const auto wordWidth = wordColumnWidth (wordFont);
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
