/*
 * Checks tools::renderInKey, which renders notation text in a key. It returns an ok flag, listing
 * lines and warnings, plus an error position and message on failure. pitchesOf pulls the fourth
 * field of each listing line, so cases compare MIDI notes, or pitch words when the midi flag is
 * false. Other cases check the messages for chord words that name nothing, and the warning when a
 * cycle makes more events than are printed.
 */
#include "tools/RenderInKey.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ostinel
{
namespace
{

Reading inKey (int scale, int root, int octave = 3, int voicing = 0, int inversion = 0)
{
    Reading reading;
    reading.scale = scale;
    reading.root = root;
    reading.octave = octave;
    reading.voicing = voicing;
    reading.inversion = inversion;
    return reading;
}

// The fourth field of each printed line: the MIDI note (or the pitch word without --midi).
std::vector<int> pitchesOf (const std::string& lines)
{
    std::vector<int> pitches;
    std::istringstream input (lines);
    std::string line;
    while (std::getline (input, line))
    {
        std::istringstream fields (line);
        std::string cycle, start, length;
        // A line whose fourth field does not read as a number contributes 0.
        int pitch = 0;
        fields >> cycle >> start >> length >> pitch;
        pitches.push_back (pitch);
    }
    return pitches;
}

TEST (RenderInKey, PrintsTheMidiNotesATextPlays)
{
    struct Case { const char* text; Reading reading; std::vector<int> notes; };
    const Reading cMajor = inKey (0, 0);
    // Degrees follow the Reading: 0 2 4 gives 60, 64, 67 in C major, 62, 66, 69 from D, and 60,
    // 63, 67 in minor. drop2 lowers the middle 64 of c3'maj an octave to 52, and inversion 1 lifts
    // 60 to 72. transpose(1, 2) moves degree 2 one step, to 65.
    const Case cases[] {
        { "0 2 4", cMajor, { 60, 64, 67 } },
        { "0 2 4", inKey (0, 2), { 62, 66, 69 } },
        { "0 2 4", inKey (1, 0), { 60, 63, 67 } },
        { "x bd c3", inKey (0, 0, 4), { 72, 36, 60 } },
        { "chords = a2'min\n0 2 4", cMajor, { 57, 60, 64 } },
        { "c3'maj'drop2", cMajor, { 60, 52, 67 } },
        { "c3'maj", inKey (0, 0, 3, 0, 1), { 64, 67, 72 } },
        { "c3'maj7'shell", cMajor, { 60, 64, 71, -1 } },
        { "1'maj", cMajor, { 62, 66, 69 } },
        { "transpose(1, 0'maj)", cMajor, { 62, 65, 69 } },
        { "transpose(1, 2)", cMajor, { 65 } },
    };

    for (const auto& c : cases)
    {
        const auto rendered = tools::renderInKey (c.text, c.reading, true, 0, 1);
        ASSERT_TRUE (rendered.ok) << c.text << ": " << rendered.message;
        EXPECT_EQ (pitchesOf (rendered.lines), c.notes) << c.text;
    }
}

TEST (RenderInKey, PrintsPitchWordsWithoutMidi)
{
    // Without midi the same words print as pitch words: degree 0 as 512, c3 as 128 + 60, and bd as
    // 256 + 36.
    const auto rendered = tools::renderInKey ("0 c3 bd", inKey (0, 0), false, 0, 1);
    ASSERT_TRUE (rendered.ok);
    EXPECT_EQ (pitchesOf (rendered.lines), (std::vector<int> { 512, 188, 292 }));
}

TEST (RenderInKey, RefusesChordWordsThatNameNothing)
{
    struct Case { const char* text; size_t position; const char* message; };
    // The position is the offset of the offending word: c3'foo starts at offset 3.
    const Case cases[] {
        { "c3 c3'foo", 3,
          "there is no chord called 'foo'. There are 26 of them: maj, min, 7, maj7, m7, dim, sus4, 9 and more in the ? "
          "sheet" },
        { "h3'maj", 0, "'h3'maj' needs a note name or a degree before its quote, as in c3'maj or 2'm7" },
    };

    for (const auto& c : cases)
    {
        const auto rendered = tools::renderInKey (c.text, inKey (0, 0), true, 0, 1);
        EXPECT_FALSE (rendered.ok) << c.text;
        EXPECT_EQ (rendered.errorPosition, c.position) << c.text;
        EXPECT_EQ (rendered.message, c.message) << c.text;
    }
}

// The MIDI listing says, as the plain one does, when a cycle made more events than it prints.
TEST (RenderInKey, WarnsOfCyclesThatMadeMoreEventsThanArePrinted)
{
    for (const bool midi : { false, true })
    {
        SCOPED_TRACE (midi);
        // Cycle 0 holds 600 + 600 events, and only 1024 of them are printed. Cycle 1 adds one more
        // line, for 1025 in all, and both listings must give the same warning.
        const auto rendered = tools::renderInKey ("<[c3*600, 0*600] c3>", inKey (0, 0), midi, 0, 2);
        ASSERT_TRUE (rendered.ok) << rendered.message;
        EXPECT_EQ (pitchesOf (rendered.lines).size(), 1024u + 1u);
        EXPECT_EQ (rendered.warnings, "warning cycle 0 makes 1200 events; the first 1024 are printed\n");
    }
}

} // namespace
} // namespace ostinel
