#include "editor/WordUnderMouse.h"

#include <gtest/gtest.h>

namespace
{
// The word under the mouse is read as the compiler reads the text: a comment runs from the
// first "//" of its line to the line's end, and a modifier or a function word takes the numbers
// and letters it reads as its own, leaving what follows them to the next step.
TEST (WordUnderMouse, IsReadAsTheCompilerReadsTheText)
{
    const struct
    {
        const char* text;
        const char* place; // the first place the text holds it
        int offset;        // the hovered character's offset in place
        const char* word;
    } cases[] = {
        {"bd sn // kick\r\nhh", "kick", 1, ""},
        {"bd sn // kick\r\nhh", "hh", 0, "hh"},
        {"x/2 x", "/2", 1, ""},
        {"x//2 x", "2 x", 0, ""},
        {"x//2 x", "2 x", 2, ""},
        {"c3'maj%ua", "%ua", 2, "a"},    // mode u, then the step a
        {"c3'maj%ud8bd", "bd", 1, "bd"}, // the count ends at its last digit
        {"c3'maj%d", "%d", 1, ""},
        {"x( 3 , 8 , 2 )", "8", 0, ""},
        {"[x x](3,8)", "8", 0, ""},
        {"~*2 x", "2", 0, ""},
        {"<0 2>!2 x", "!2", 1, ""},
        {"x^.5 2", ".5", 1, ""},
        {"x*2. 4", "4", 0, "4"}, // the dot after the number is the level mark
        {"ply(2, [0, 2])", "2,", 0, ""},
        {"ply(2, [0, 2])", "0,", 0, "0"}, // a layer's comma is inside the pattern
        {"ply(2, [0, 2])", "2]", 0, "2"},
        {"off(0.25, rev x)", "25", 1, ""},
        {"off(0.25, rev x)", "rev", 2, "rev"},
        {"ramp(30, 120, x*4)", "120", 1, ""},
        {"ramp(30, 120, x*4)", "x", 0, "x"},
        {"transpose(-2, -1)", "-1", 1, "-1"},
        {"c3+ e3-", "e3-", 2, "e3-"},
        {"caf\xc3\xa9 x", "x", 0, "x"},
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        const auto index = text.indexOf (juce::String::fromUTF8 (c.place)) + c.offset;
        ASSERT_GE (index, c.offset) << c.text;
        EXPECT_EQ (wordUnderMouse (text, index), juce::String (c.word)) << c.text << " at " << index;
    }

    EXPECT_EQ (wordUnderMouse ("x", -1), "");
    EXPECT_EQ (wordUnderMouse ("x", 1), "");
}
} // namespace
