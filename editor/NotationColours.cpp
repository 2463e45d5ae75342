/*
 * Holds the colour of each notation kind, from plain text to errors, in one table that is built on
 * first use and kept for the rest of the run.
 */
#include "editor/NotationColours.h"

#include "editor/Palette.h"

const std::vector<NotationColours::Row>& NotationColours::table()
{
    // Built once, on the first call; Verb takes the class's own verb colour instead of a palette
    // entry.
    static const std::vector<Row> rows{
        {"Plain", Palette::ink},
        {"Note", Palette::amber},
        {"Drum", Palette::pink},
        {"Degree", Palette::brightened (Palette::violet, 0.25f)},
        {"Chord", Palette::brightened (Palette::amber, 0.15f)},
        {"Rest", Palette::muted},
        {"Bracket", Palette::ink.withAlpha (static_cast<juce::uint8> (0x8c))},
        {"Modifier", Palette::pink.withAlpha (static_cast<juce::uint8> (0xd9))},
        {"Number", Palette::brightened (Palette::muted, 0.3f)},
        {"Comment", Palette::muted.withAlpha (static_cast<juce::uint8> (0x99))},
        {"Name", Palette::violet},
        {"Verb", verb},
        {"Error", Palette::alert},
    };
    return rows;
}
