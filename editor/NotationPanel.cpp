#include "editor/NotationPanel.h"

#include "BinaryData.h"
#include "editor/Palette.h"

namespace
{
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

juce::Font monospaced (float height)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain);
}
} // namespace

NotationPanel::NotationPanel() : rows (rowsOfResource())
{
    setWantsKeyboardFocus (false);
}

void NotationPanel::addRow (const juce::String& syntax, const juce::String& meaning, const juce::String& example)
{
    rows.push_back ({syntax, meaning, example});
    repaint();
}

juce::Rectangle<float> NotationPanel::closeBounds() const
{
    return {(float)getWidth() - 82.0f, 8.0f, 68.0f, 22.0f};
}

juce::Rectangle<float> NotationPanel::rowBounds (int index) const
{
    const int perColumn = juce::jmax (1, ((int)rows.size() + 1) / 2);
    const auto rowH = juce::jlimit (20.0f, 40.0f, ((float)getHeight() - 30.0f - 34.0f) / (float)perColumn);
    const auto colW = juce::jmax (0.0f, (float)getWidth() - 28.0f) * 0.5f;
    return {14.0f + (float)(index / perColumn) * colW, (float)(index % perColumn) * rowH + 34.0f, colW - 12.0f, rowH};
}

int NotationPanel::rowAt (juce::Point<float> point) const
{
    for (int i = 0; i < (int)rows.size(); ++i)
        if (rowBounds (i).contains (point))
            return i;
    return -1;
}

void NotationPanel::mouseMove (const juce::MouseEvent& event)
{
    const auto row = rowAt (event.getPosition().toFloat());
    const auto over = closeBounds().contains (event.position);
    if (row == hoveredRow && over == closeHovered)
        return;
    hoveredRow = row;
    closeHovered = over;
    repaint();
}

void NotationPanel::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
    closeHovered = false;
    repaint();
}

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

    for (int i = 0; i < (int)rows.size(); ++i)
    {
        const auto r = rowBounds (i);
        const bool hovered = i == hoveredRow;
        if (hovered)
        {
            g.setColour (Palette::atAlpha (Palette::line, 0.6f));
            g.fillRoundedRectangle (r.getX() - 6.0f, r.getY(), juce::jmax (0.0f, r.getWidth() + 12.0f),
                                    juce::jmax (0.0f, r.getHeight()), 4.0f);
        }

        g.setFont (monospaced (juce::jlimit (13.0f, 18.0f, r.getHeight() * 0.5f)));
        g.setColour (Palette::amber);
        g.drawText (rows[(size_t)i].syntax, juce::Rectangle<float> (r.getX(), r.getY(), 110.0f, r.getHeight()),
                    juce::Justification::centredLeft, true);

        g.setFont (juce::Font (juce::jlimit (13.0f, 17.0f, r.getHeight() * 0.46f)));
        g.setColour (hovered ? Palette::ink : Palette::atAlpha (Palette::ink, 0.85f));
        g.drawText (rows[(size_t)i].meaning,
                    juce::Rectangle<float> (r.getX() + 110.0f, r.getY(), juce::jmax (0.0f, r.getWidth() - 110.0f),
                                            r.getHeight()),
                    juce::Justification::centredLeft, true);
    }

    if (hoveredRow >= 0 && hoveredRow < (int)rows.size())
    {
        g.setFont (monospaced (15.0f));
        g.setColour (Palette::ink);
        g.drawText (rows[(size_t)hoveredRow].example, juce::Rectangle<float> (14.0f, h - 26.0f, inner, 18.0f),
                    juce::Justification::centredLeft, true);
    }
}
