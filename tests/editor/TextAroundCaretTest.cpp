#include "editor/TextAroundCaret.h"

#include <gtest/gtest.h>

namespace
{
struct WordCase
{
    const char* text;
    int caret;
    const char* word;
    int start;
};

TEST (TextAroundCaret, WordBeforeCaretEndsAtTheCaret)
{
    const WordCase cases[] = {
        {"c3'ma", 5, "c3'ma", 0},
        {"[bd sn", 6, "sn", 4},
        {"every(", 6, "", 6},
        {"my_ri", 5, "ri", 3},
        {"bd sn", 1, "", 1}, // inside a word: nothing is being typed
        {"bd sn", 2, "bd", 0},
        {"bd sn", 0, "", 0},
        {"bd  ", 3, "", 3},
        {"x*2 c#3+", 8, "c#3+", 4},
        {"caf\xc3\xa9 r\xc3\xa9", 7, "r\xc3\xa9", 5},
        {"caf\xc3\xa9 r\xc3\xa9", 6, "", 6},
    };
    for (const auto& c : cases)
    {
        int start = -1;
        const auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (wordBeforeCaret (text, c.caret, start), juce::String::fromUTF8 (c.word))
            << c.text << " @" << c.caret;
        EXPECT_EQ (start, c.start) << c.text << " @" << c.caret;
    }
}

// What the parser reads in a word begun at the end of each text.
TEST (TextAroundCaret, PlaceOfWordFollowsTheMarkBeforeIt)
{
    const std::pair<const char*, WordPlace> cases[] = {
        {"", WordPlace::step},
        {"c3 ", WordPlace::step},
        {"c3'maj7%", WordPlace::arpeggioMode},
        {"[c3, e3]%", WordPlace::arpeggioMode},
        {"bd*", WordPlace::number},
        {"bd/", WordPlace::number},
        {"bd:", WordPlace::number},
        {"bd@", WordPlace::number},
        {"bd(", WordPlace::number},       // Euclidean: hits come first
        {"bd(3,", WordPlace::number},     // then steps
        {"bd(3, 8, ", WordPlace::number}, // and a rotation, blanks allowed
        {"[bd sn](", WordPlace::number},
        {"riff = c3\nriff(", WordPlace::number}, // a name of one's own takes no arguments
        {"rev(", WordPlace::step},
        {"ply(2, bd(3,8) ", WordPlace::step},
        // A call's change argument takes a change word only; off's may be a pattern instead.
        {"every(4, ", WordPlace::changeWord},
        {"chunk(4,", WordPlace::changeWord},
        {"every(4, rev, ", WordPlace::step},
        {"every(4, rev, bd(3,8) ", WordPlace::step},
        {"off(0.25, ", WordPlace::step},
        {"every(4, [bd(3,8), ", WordPlace::step},
        {"bd(3,\n", WordPlace::step}, // only the caret's line is read
        // After these a letter starts the next step.
        {"bd^", WordPlace::step},
        {"bd.", WordPlace::step},
        {"bd&", WordPlace::step},
        {"bd!", WordPlace::step},
        {"bd?", WordPlace::step},
        {"bd~", WordPlace::step},
        {"bd_", WordPlace::step},
        {"[bd]", WordPlace::step},
        {"<bd sn>", WordPlace::step},
        {"[bd | ", WordPlace::step},
        {"riff = ", WordPlace::step},
    };
    for (const auto& [text, place] : cases)
    {
        const juce::String t (text);
        EXPECT_EQ (placeOfWord (t, t.length()), place) << text;
    }
    EXPECT_EQ (placeOfWord ("bd*2 c3'maj%ud", 3), WordPlace::number) << "the word's own start decides";
    EXPECT_EQ (placeOfWord ("bd*2 c3'maj%ud", 12), WordPlace::arpeggioMode);
}

struct CallCase
{
    const char* text; // the caret stands at its end
    const char* verb;
    int argument;
};

TEST (TextAroundCaret, CallAroundCaretFindsTheArgumentOnTheCaretsLine)
{
    const CallCase cases[] = {
        {"every(", "every", 0},
        {"every(4, ", "every", 1},
        {"every(4, [c3, ", "", 0},
        {"every(4, rev, c3(3,8) ", "every", 2},
        {"every(4, <a b>, ", "every", 2},
        {"ply(2, a, b, c", "ply", 3},
        {"bd every(4, rev)", "", 0},
        {"tempo(2, ", "", 0},
        {"every (4, ", "", 0},
        {"(4, ", "", 0},
        {"every(4,\nx", "", 0},
        {"off(0.25, rev, [bd sn] ", "off", 2},
        {"", "", 0},
    };
    for (const auto& c : cases)
    {
        const juce::String text (c.text);
        const auto call = callAroundCaret (text, text.length());
        EXPECT_EQ (call.verb, c.verb) << c.text;
        EXPECT_EQ (call.argument, c.argument) << c.text;
    }

    // A caret in the middle of the text reads only what stands before it.
    EXPECT_EQ (callAroundCaret ("swing(0.5, bd) sn", 7).verb, "swing");
    EXPECT_EQ (callAroundCaret ("swing(0.5, bd) sn", 7).argument, 0);
}

TEST (TextAroundCaret, ByteOffsetsBecomeCharacterIndices)
{
    // "é" takes two bytes, "♩" three.
    const auto text = juce::String::fromUTF8 ("// \xc3\xa9\n\xe2\x99\xa9 [x");
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {3, 3}, {5, 4}, {6, 5}, {9, 6}, {11, 8}, {12, 9}, {40, 9}};
    for (const auto& [byte, character] : cases)
        EXPECT_EQ (characterIndexOfByte (text, byte), character) << byte;
}
} // namespace
