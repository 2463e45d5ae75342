/*
 * Shows a scrollable two-column reference of notation rows, read from embedded JSON plus any added
 * later through addRow. Layout is worked out from the component's current size on every call:
 * rowArea gives the band between header and example line, rowHeight shares that band among half
 * the rows, and rowBounds places each row shifted up by scroll. rowAt, paint and the mouse
 * handlers all go through rowBounds, so hit-testing and drawing agree. The mouse handlers update
 * hoveredRow and closeHovered, paint reads them, and clicks leave through onUseExample or onClose.
 */
#include "editor/NotationPanel.h"

#include "BinaryData.h"
#include "editor/MonospacedFont.h"
#include "editor/Palette.h"

#include <cmath>

namespace
{
// Half the rows rounded up fill the left column, so 7 rows give 4 per column. Never below 1, so 0
// rows still leave rowHeight and rowBounds a divisor.
int rowsPerColumn (size_t rowCount)
{
    return juce::jmax (1, ((int)rowCount + 1) / 2);
}

// A missing or non-array "rows" property yields no rows; a row missing a field gets its empty
// default's text for it.
std::vector<NotationRow> rowsOfResource()
{
    const auto json =
        juce::JSON::parse (juce::String::fromUTF8 (BinaryData::notation_json, BinaryData::notation_jsonSize));
    std::vector<NotationRow> rows;
    if (const auto* array = json.getProperty ("rows", {}).getArray())
        for (const auto& row : *array)
            rows.push_back ({row.getProperty ("syntax", {}).toString(), row.getProperty ("meaning", {}).toString(),
                             row.getProperty ("example", {}).toString()});
    return rows;
}

// A row keeps at least the height of its smallest text and a pixel.
constexpr float legibleRowHeight = 14.0f;
// Header height, where the title and the Close button sit above the rows.
constexpr float headerHeight = 34.0f;
// The example line's band along the bottom edge, which no row enters.
constexpr float exampleBand = 30.0f;
// Space added after the widest syntax entry before the meaning column starts.
constexpr float syntaxGap = 12.0f;

// Half the row height, kept between 13 and 18: a 40 px row gets 18, a 14 px row gets 13.
float syntaxFontHeight (float rowH)
{
    return juce::jlimit (13.0f, 18.0f, rowH * 0.5f);
}
} // namespace

// The panel takes no keyboard focus, so keys stay with whatever component had focus.
NotationPanel::NotationPanel() : rows (rowsOfResource())
{
    setWantsKeyboardFocus (false);
}

// Appended after the resource rows; layout follows on the next paint because every size is
// recomputed from rows.size().
void NotationPanel::addRow (const juce::String& syntax, const juce::String& meaning, const juce::String& example)
{
    rows.push_back ({syntax, meaning, example});
    repaint();
}

// 68 by 22 with its right edge 14 px in from the panel's right, matching the 14 px left margin of
// the text.
juce::Rectangle<float> NotationPanel::closeBounds() const
{
    return {(float)getWidth() - 82.0f, 8.0f, 68.0f, 22.0f};
}

// Height is clamped to 0 so a panel shorter than header and example band has an empty area, not a
// negative one.
juce::Rectangle<float> NotationPanel::rowArea() const
{
    return {0.0f, headerHeight, (float)getWidth(), juce::jmax (0.0f, (float)getHeight() - headerHeight - exampleBand)};
}

// The area's height shared among the rows of one column, held between 14 and 40. With 400 px and 7
// rows, 4 per column give 100, cut to 40; with 60 rows, 30 per column give 13.3, raised to 14.
float NotationPanel::rowHeight() const
{
    return juce::jlimit (legibleRowHeight, 40.0f, rowArea().getHeight() / (float)rowsPerColumn (rows.size()));
}

// Total column height minus the visible height. In the 60-row, 400 px case: 14 × 30 − 400 = 20 px
// of scroll; with 7 rows it is 0.
float NotationPanel::maximumScroll() const
{
    return juce::jmax (0.0f, rowHeight() * (float)rowsPerColumn (rows.size()) - rowArea().getHeight());
}

// index / perColumn picks the column and index % perColumn the row within it; with 4 per column,
// index 5 is column 1, row 1.
juce::Rectangle<float> NotationPanel::rowBounds (int index) const
{
    const int perColumn = rowsPerColumn (rows.size());
    const auto rowH = rowHeight();
    // Two equal columns inside 14 px margins: a 628 px panel gives 300 px columns, the second
    // starting at x 314.
    const auto colW = juce::jmax (0.0f, (float)getWidth() - 28.0f) * 0.5f;
    // Each row is 12 px narrower than its column, leaving a gap before the next column.
    return {14.0f + (float)(index / perColumn) * colW, (float)(index % perColumn) * rowH + headerHeight - scroll,
            colW - 12.0f, rowH};
}

juce::Font NotationPanel::syntaxFont() const
{
    return monospacedFont (syntaxFontHeight (rowHeight()));
}

// Measured with the font paint uses for syntax, so the meaning column starts just past the longest
// entry.
float NotationPanel::syntaxWidth() const
{
    const auto font = syntaxFont();
    float widest = 0.0f;
    for (const auto& row : rows)
        widest = juce::jmax (widest, font.getStringWidthFloat (row.syntax));
    // Rounded up, then the gap added: a widest entry of 57.3 px gives 70.
    return std::ceil (widest) + syntaxGap;
}

int NotationPanel::rowAt (juce::Point<float> point) const
{
    // Rejects points in the header or example band first, so a row scrolled under them cannot be
    // hit.
    if (! rowArea().contains (point))
        return -1;
    for (int i = 0; i < (int)rows.size(); ++i)
        if (rowBounds (i).contains (point))
            return i;
    return -1;
}

// Repaints only when the hovered row or the Close hover actually changed.
void NotationPanel::hoverAt (juce::Point<float> point)
{
    const auto row = rowAt (point);
    const auto over = closeBounds().contains (point);
    if (row == hoveredRow && over == closeHovered)
        return;
    hoveredRow = row;
    closeHovered = over;
    repaint();
}

void NotationPanel::mouseMove (const juce::MouseEvent& event)
{
    hoverAt (event.getPosition().toFloat());
}

void NotationPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Without overflow the wheel goes to Component's default handling, so the panel does not
    // swallow it.
    if (maximumScroll() <= 0.0f)
    {
        Component::mouseWheelMove (event, wheel);
        return;
    }
    // As far a notch as a list view scrolls, a row's height for its step.
    const auto distance = wheel.deltaY * 14.0f * rowHeight();
    // Subtracting makes a positive deltaY lower the offset; the result stays within 0 and
    // maximumScroll.
    scroll = juce::jlimit (0.0f, maximumScroll(), scroll - distance);
    // The rows moved under a still pointer, so the hovered row is found again.
    hoveredRow = rowAt (event.getPosition().toFloat());
    repaint();
}

void NotationPanel::resized()
{
    // A taller panel can lower maximumScroll, so the old offset is clamped again to keep no empty
    // space below the last row.
    scroll = juce::jlimit (0.0f, maximumScroll(), scroll);
}

void NotationPanel::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
    closeHovered = false;
    repaint();
}

// A click on a row hands back its example; any other click, on Close, the header, a gap or the
// example band, closes the panel.
void NotationPanel::mouseUp (const juce::MouseEvent& event)
{
    const auto row = rowAt (event.getPosition().toFloat());
    if (! closeBounds().contains (event.position) && row >= 0)
    {
        if (onUseExample)
            onUseExample (rows[(size_t)row].example);
        return;
    }
    if (onClose)
        onClose();
}

void NotationPanel::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    // The text width inside the 14 px side margins, used by the header and the example line.
    const auto inner = juce::jmax (0.0f, w - 28.0f);

    g.setColour (Palette::panel);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    g.setFont (juce::Font (12.0f));
    g.setColour (Palette::muted);
    g.drawText ("PATTERN NOTATION", juce::Rectangle<float> (14.0f, 8.0f, inner, juce::jmax (0.0f, h - 16.0f)),
                juce::Justification::topLeft, true);
    // Ends left of the Close button.
    g.drawText ("hover for an example, click to load it",
                juce::Rectangle<float> (14.0f, 8.0f, juce::jmax (0.0f, inner - 84.0f), juce::jmax (0.0f, h - 16.0f)),
                juce::Justification::topRight, true);

    const auto close = closeBounds();
    g.setColour (closeHovered ? Palette::brightened (Palette::field, 0.16f) : Palette::field);
    g.fillRoundedRectangle (close, 6.0f);
    g.setColour (closeHovered ? Palette::ink : Palette::atAlpha (Palette::ink, 0.85f));
    g.drawText ("Close", close, juce::Justification::centred, true);

    const auto area = rowArea();
    const auto syntaxW = syntaxWidth();
    {
        // Rows scrolled out of the area are not drawn over the header or the example line.
        juce::Graphics::ScopedSaveState clip (g);
        // Clips to whole pixels of the row area for the rows only; the scope restores the clip
        // before the scroll thumb and example line.
        g.reduceClipRegion (area.toNearestInt());
        for (int i = 0; i < (int)rows.size(); ++i)
        {
            const auto r = rowBounds (i);
            // Rows wholly outside the area are skipped.
            if (! r.intersects (area))
                continue;
            const bool hovered = i == hoveredRow;
            if (hovered)
            {
                g.setColour (Palette::atAlpha (Palette::line, 0.6f));
                // The highlight reaches 6 px past the row on each side.
                g.fillRoundedRectangle (r.getX() - 6.0f, r.getY(), juce::jmax (0.0f, r.getWidth() + 12.0f),
                                        juce::jmax (0.0f, r.getHeight()), 4.0f);
            }

            g.setFont (syntaxFont());
            g.setColour (Palette::amber);
            g.drawText (rows[(size_t)i].syntax, juce::Rectangle<float> (r.getX(), r.getY(), syntaxW, r.getHeight()),
                        juce::Justification::centredLeft, true);

            // Meaning text at 46 % of the row height, between 13 and 17.
            g.setFont (juce::Font (juce::jlimit (13.0f, 17.0f, r.getHeight() * 0.46f)));
            g.setColour (hovered ? Palette::ink : Palette::atAlpha (Palette::ink, 0.85f));
            g.drawText (rows[(size_t)i].meaning,
                        juce::Rectangle<float> (r.getX() + syntaxW, r.getY(), juce::jmax (0.0f, r.getWidth() - syntaxW),
                                                r.getHeight()),
                        juce::Justification::centredLeft, true);
        }
    }

    if (const auto most = maximumScroll(); most > 0.0f)
    {
        // A thumb along the right edge shows that the rows scroll and how far they are.
        const auto visible = area.getHeight() / (area.getHeight() + most);
        // The thumb's share of the track is the visible share of all the rows, at least 16 px.
        // With a 400 px area and 100 px of scroll, it is 320 px, and at scroll 50 it sits 40 px
        // down.
        const auto thumbH = juce::jmax (16.0f, area.getHeight() * visible);
        const auto thumbY = area.getY() + (area.getHeight() - thumbH) * scroll / most;
        g.setColour (Palette::brightened (Palette::line, 0.3f));
        g.fillRoundedRectangle (w - 9.0f, thumbY, 4.0f, thumbH, 2.0f);
    }

    // The hovered row's example fills the bottom band; the bounds check also covers a hoveredRow
    // left from before rows changed.
    if (hoveredRow >= 0 && hoveredRow < (int)rows.size())
    {
        g.setFont (monospacedFont (15.0f));
        g.setColour (Palette::ink);
        g.drawText (rows[(size_t)hoveredRow].example, juce::Rectangle<float> (14.0f, h - 26.0f, inner, 18.0f),
                    juce::Justification::centredLeft, true);
    }
}
