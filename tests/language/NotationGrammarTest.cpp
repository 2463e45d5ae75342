/*
 * Renders short notation texts through renderText with the letter words and compares the event
 * lines for a range of cycles, one parameterised case per text. The cases are grouped by feature,
 * from steps and blanks through groups, levels, time modifiers, arpeggios and function calls to
 * whole programs. Each case first asserts that the text parsed, reporting the error position and
 * message if it did not, so a failed parse stops before the lines are compared. Arpeggio mode
 * letters are checked on pitch order alone, through pitchesOf.
 */
#include "tools/RenderText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace ostinel::tools
{
namespace
{

// Rendered with the letter words: a to z play pitch words 1 to 26, any other word 0.
// Each line: cycle start length pitch level gate abs channel glide controller voicing.
struct GrammarCase
{
    std::string text;
    // Cycles run from from up to but not including to, so -1 to 4 renders five cycles.
    int64_t from;
    int64_t to;
    std::string events;
};

// Lets gtest name a failing case by its text and cycle range.
void PrintTo (const GrammarCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" cycles " << c.from << " to " << c.to;
}

class NotationPlays : public testing::TestWithParam<GrammarCase>
{
};

TEST_P (NotationPlays, TheseEvents)
{
    const auto& c = GetParam();
    const auto rendered = renderText (c.text, letterOptions(), c.from, c.to);
    ASSERT_TRUE (rendered.ok) << rendered.errorPosition << ' ' << rendered.message;
    EXPECT_EQ (rendered.lines, c.events);
}

// Steps share the cycle equally; the last of three ends at 1, so its length is 1 −
// 0.6666666666666666 = 0.33333333333333337. Newlines, tabs and carriage returns separate steps as
// spaces do, and the fourth and fifth cases show words outside a to z still taking a step each. ~
// leaves its step silent, _ lengthens the step before it, and @3 weighs x as 3 of 4 parts. !
// repeats, so x!3, x!2! and x!! all give three copies.
INSTANTIATE_TEST_SUITE_P (StepsAndBlanks, NotationPlays, testing::Values (
    GrammarCase { "x y z", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.3333333333333333 25 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 26 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x\ny", 0, 1, "0 0 0.5 24 1 1 0 0 0 -1 -1\n0 0.5 0.5 25 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "\tx\r\ny ", 0, 1, "0 0 0.5 24 1 1 0 0 0 -1 -1\n0 0.5 0.5 25 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "\xc3\xa9\x01 x", 0, 1, "0 0 0.5 0 1 1 0 0 0 -1 -1\n0 0.5 0.5 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "c3'maj 0-", 0, 1, "0 0 0.5 0 1 1 0 0 0 -1 -1\n0 0.5 0.5 0 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x ~ y", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 25 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x _ y", 0, 1,
                  "0 0 0.6666666666666666 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 25 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x@3 x", 0, 1, "0 0 0.75 24 1 1 0 0 0 -1 -1\n0 0.75 0.25 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x!3", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x!2!", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x!!", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x! y", 0, 1,
                  "0 0 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.3333333333333333 24 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 25 1 1 0 0 0 -1 -1\n" }));

// A bracket group fills one step, a comma stacks full-length layers, and an empty group or
// alternation still takes a step. <a b c> picks by cycle modulo 3, so cycle -1 plays c. A nested
// alternation moves on only on its own turns, giving a, b, a, c. Inside <x _ y!2> the _ adds no
// turn, so cycles 0 to 2 play x, y, y. [a | b] picks one choice per cycle, here b only in cycle 3.
INSTANTIATE_TEST_SUITE_P (GroupsAndAlternations, NotationPlays, testing::Values (
    GrammarCase { "[x y] z", 0, 1,
                  "0 0 0.25 24 1 1 0 0 0 -1 -1\n0 0.25 0.25 25 1 1 0 0 0 -1 -1\n0 0.5 0.5 26 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[x, y]", 0, 1, "0 0 1 24 1 1 0 0 0 -1 -1\n0 0 1 25 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[x,]", 0, 1, "0 0 1 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[] <> x", 0, 1, "0 0.6666666666666666 0.33333333333333337 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[a | b]", 0, 4,
                  "0 0 1 1 1 1 0 0 0 -1 -1\n1 0 1 1 1 1 0 0 0 -1 -1\n2 0 1 1 1 1 0 0 0 -1 -1\n3 0 1 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "<a b c>", -1, 4,
                  "-1 0 1 3 1 1 0 0 0 -1 -1\n0 0 1 1 1 1 0 0 0 -1 -1\n1 0 1 2 1 1 0 0 0 -1 -1\n"
                  "2 0 1 3 1 1 0 0 0 -1 -1\n3 0 1 1 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "<a <b c>>", 0, 4,
                  "0 0 1 1 1 1 0 0 0 -1 -1\n1 0 1 2 1 1 0 0 0 -1 -1\n2 0 1 1 1 1 0 0 0 -1 -1\n3 0 1 3 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "<x _ y!2>", 0, 3, "0 0 1 24 1 1 0 0 0 -1 -1\n1 0 1 25 1 1 0 0 0 -1 -1\n2 0 1 25 1 1 0 0 0 -1 -1\n" }));

// A bare ^ raises the level to 1.25 and a trailing dot halves it, so ^^. gives 1.25 × 1.25 × 0.5 =
// 0.78125, while in ^.5 the .5 is a number. ^100 is read as 100 / 127 = 0.7874 with the absolute
// flag set. In ^127. the dot belongs to the number, so the later ^127 gives 1 rather than a half.
// :0.5 sets the gate and & sets glide.
INSTANTIATE_TEST_SUITE_P (LevelsAndLengths, NotationPlays, testing::Values (
    GrammarCase { "x^", 0, 1, "0 0 1 24 1.25 1 0 0 0 -1 -1\n" },
    GrammarCase { "x^0.5", 0, 1, "0 0 1 24 0.5 1 0 0 0 -1 -1\n" },
    GrammarCase { "x^.5", 0, 1, "0 0 1 24 0.5 1 0 0 0 -1 -1\n" },
    GrammarCase { "x^.", 0, 1, "0 0 1 24 0.625 1 0 0 0 -1 -1\n" },
    GrammarCase { "x^^.", 0, 1, "0 0 1 24 0.78125 1 0 0 0 -1 -1\n" },
    GrammarCase { "x^100", 0, 1, "0 0 1 24 0.7874015748031497 1 1 0 0 -1 -1\n" },
    GrammarCase { "x^100^127.", 0, 1, "0 0 1 24 1 1 1 0 0 -1 -1\n" },
    GrammarCase { "x:0.5&", 0, 1, "0 0 1 24 1 0.5 0 0 1 -1 -1\n" },
    GrammarCase { "x:64", 0, 1, "0 0 1 24 1 64 0 0 0 -1 -1\n" },
    GrammarCase { "x?.", 0, 1, "0 0 1 24 0.5 1 0 0 0 -1 -1\n" }));

INSTANTIATE_TEST_SUITE_P (TimeModifiers, NotationPlays, testing::Values (
    GrammarCase { "x*2.", 0, 1, "0 0 0.5 24 0.5 1 0 0 0 -1 -1\n0 0.5 0.5 24 0.5 1 0 0 0 -1 -1\n" },
    GrammarCase { "x*1.5", 0, 1,
                  "0 0 0.6666666666666666 24 1 1 0 0 0 -1 -1\n0 0.6666666666666666 0.33333333333333337 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[a b]*.5", 0, 1, "0 0 1 1 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x/2", 0, 2, "0 0 1 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[a b c d]/2", 0, 2,
                  "0 0 0.5 1 1 1 0 0 0 -1 -1\n0 0.5 0.5 2 1 1 0 0 0 -1 -1\n1 0 0.5 3 1 1 0 0 0 -1 -1\n1 0.5 0.5 4 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x?", 0, 4, "0 0 1 24 1 1 0 0 0 -1 -1\n2 0 1 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x?0 y?1", 0, 1, "0 0.5 0.5 25 1 1 0 0 0 -1 -1\n" },
    // One draw for the whole fast copy, against one draw per copy.
    GrammarCase { "x*2?", 0, 2, "0 0 0.5 24 1 1 0 0 0 -1 -1\n0 0.5 0.5 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x?*2", 1, 2, "1 0 0.5 24 1 1 0 0 0 -1 -1\n1 0.5 0.5 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x(5,8,2)", 0, 1,
                  "0 0 0.125 24 1 1 0 0 0 -1 -1\n0 0.125 0.125 24 1 1 0 0 0 -1 -1\n0 0.375 0.125 24 1 1 0 0 0 -1 -1\n"
                  "0 0.5 0.125 24 1 1 0 0 0 -1 -1\n0 0.75 0.125 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x( 3 , 8 )", 0, 1,
                  "0 0 0.125 24 1 1 0 0 0 -1 -1\n0 0.375 0.125 24 1 1 0 0 0 -1 -1\n0 0.75 0.125 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x(0,64)", 0, 1, "" }));

// Without a count, an arpeggio plays one step per note inside its own step, so three notes play in
// thirds. A count sets the number of steps, so ud8 bounces 1 2 3 2 in eighths without repeating
// the ends. In [a, b]%x the x is not a mode letter and becomes a step of its own after the
// arpeggio.
INSTANTIATE_TEST_SUITE_P (Arpeggios, NotationPlays, testing::Values (
    GrammarCase { "[a, b, c]%ud8", 0, 1,
                  "0 0 0.125 1 1 1 0 0 0 -1 -1\n0 0.125 0.125 2 1 1 0 0 0 -1 -1\n0 0.25 0.125 3 1 1 0 0 0 -1 -1\n"
                  "0 0.375 0.125 2 1 1 0 0 0 -1 -1\n0 0.5 0.125 1 1 1 0 0 0 -1 -1\n0 0.625 0.125 2 1 1 0 0 0 -1 -1\n"
                  "0 0.75 0.125 3 1 1 0 0 0 -1 -1\n0 0.875 0.125 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[a, b, c]%d", 0, 1,
                  "0 0 0.3333333333333333 3 1 1 0 0 0 -1 -1\n0 0.3333333333333333 0.3333333333333333 2 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.3333333333333333 1 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "[a, b]%x", 0, 1,
                  "0 0 0.25 1 1 1 0 0 0 -1 -1\n0 0.25 0.25 2 1 1 0 0 0 -1 -1\n0 0.5 0.5 24 1 1 0 0 0 -1 -1\n" },
    // One mode letter, or two only for ud and du: the a after u is a new step.
    GrammarCase { "[a, b, c]%ua", 0, 1,
                  "0 0 0.16666666666666666 1 1 1 0 0 0 -1 -1\n0 0.16666666666666666 0.16666666666666666 2 1 1 0 0 0 -1 -1\n"
                  "0 0.3333333333333333 0.16666666666666666 3 1 1 0 0 0 -1 -1\n0 0.5 0.5 1 1 1 0 0 0 -1 -1\n" }));

// Keeps the fourth field of each line and drops the rest of it; reading stops at the first line
// that does not parse.
std::vector<int> pitchesOf (const std::string& lines)
{
    std::vector<int> pitches;
    std::istringstream in (lines);
    std::string cycle, start, length;
    int pitch = 0;
    std::string rest;
    while (in >> cycle >> start >> length >> pitch && std::getline (in, rest))
        pitches.push_back (pitch);
    return pitches;
}

TEST (ArpeggioModeLetters, PickTheOrderOfTheSteps)
{
    // A count that is not a multiple of the notes cuts the order short, as in u5, and p6 returns
    // to the first note between each of the others.
    const struct
    {
        const char* text;
        std::vector<int> pitches;
    } cases[] = {
        { "[a, b, c, d]%", { 1, 2, 3, 4 } },
        { "[a, b, c, d]%u", { 1, 2, 3, 4 } },
        { "[a, b, c, d]%d", { 4, 3, 2, 1 } },
        { "[a, b, c]%ud8", { 1, 2, 3, 2, 1, 2, 3, 2 } },
        { "[a, b, c]%du8", { 3, 2, 1, 2, 3, 2, 1, 2 } },
        { "[a, b, c, d]%o", { 1, 4, 2, 3 } },
        { "[a, b, c, d]%i", { 3, 2, 4, 1 } },
        { "[a, b, c]%a4", { 1, 3, 2, 3 } },
        { "[a, b, c]%p6", { 1, 2, 1, 3, 1, 2 } },
        { "[a, b, c]%u5", { 1, 2, 3, 1, 2 } },
        { "[a, b]%s", { 2, 1 } },
    };
    for (const auto& c : cases)
    {
        const auto rendered = renderText (c.text, letterOptions(), 0, 1);
        ASSERT_TRUE (rendered.ok) << c.text << ": " << rendered.message;
        EXPECT_EQ (pitchesOf (rendered.lines), c.pitches) << c.text;
    }

    // Random, walk and shuffle are seeded: the same every time.
    for (const char* text : { "[a, b, c, d]%r8", "[a, b, c, d]%w8", "[a, b, c, d]%s8" })
        EXPECT_EQ (renderText (text, letterOptions(), 0, 4).lines, renderText (text, letterOptions(), 0, 4).lines);
}

// rev mirrors positions, so a at 0 starts at 1 − 1/3, rounded to 0.6666666666666667. invert maps
// each pitch p to lowest + highest − p, so a c b gives 3 1 2. In cycle 1, iter(4) starts a quarter
// later and wraps d round to 0. ramp goes from 30 to 120 by start, so the event at 0.5 gets 75 /
// 127 with the absolute flag. In cycle 0, chunk(2) puts the reversed first half, d c, before the
// plain c d. off with three arguments changes only the shifted copy.
INSTANTIATE_TEST_SUITE_P (FunctionCalls, NotationPlays, testing::Values (
    GrammarCase { "rev(a b c)", 0, 1,
                  "0 0.6666666666666667 0.3333333333333333 1 1 1 0 0 0 -1 -1\n"
                  "0 0.33333333333333337 0.3333333333333333 2 1 1 0 0 0 -1 -1\n"
                  "0 0 0.33333333333333337 3 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "transpose(2, a b)", 0, 1, "0 0 0.5 3 1 1 0 0 0 -1 -1\n0 0.5 0.5 4 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "transpose( -1 , b c)", 0, 1, "0 0 0.5 1 1 1 0 0 0 -1 -1\n0 0.5 0.5 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "invert(a c b)", 0, 1,
                  "0 0 0.3333333333333333 3 1 1 0 0 0 -1 -1\n0 0.3333333333333333 0.3333333333333333 1 1 1 0 0 0 -1 -1\n"
                  "0 0.6666666666666666 0.33333333333333337 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "iter(4, a b c d)", 1, 2,
                  "1 0.25 0.25 1 1 1 0 0 0 -1 -1\n1 0.5 0.25 2 1 1 0 0 0 -1 -1\n1 0.75 0.25 3 1 1 0 0 0 -1 -1\n"
                  "1 0 0.25 4 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "ply(2, a b)", 0, 1,
                  "0 0 0.25 1 1 1 0 0 0 -1 -1\n0 0.5 0.25 2 1 1 0 0 0 -1 -1\n0 0.25 0.25 1 1 1 0 0 0 -1 -1\n"
                  "0 0.75 0.25 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "channel(10, x)", 0, 1, "0 0 1 24 1 1 0 10 0 -1 -1\n" },
    GrammarCase { "cc(1, ramp(30, 120, x*2))", 0, 1,
                  "0 0 0.5 24 0.23622047244094488 1 1 0 0 1 -1\n0 0.5 0.5 24 0.5905511811023622 1 1 0 0 1 -1\n" },
    GrammarCase { "ramp(30.5, 120, x)", 0, 1, "0 0 1 24 0.24015748031496062 1 1 0 0 -1 -1\n" },
    GrammarCase { "swing(0.5, x*4)", 0, 1,
                  "0 0 0.25 24 1 1 0 0 0 -1 -1\n0 0.3125 0.25 24 1 1 0 0 0 -1 -1\n0 0.5 0.25 24 1 1 0 0 0 -1 -1\n"
                  "0 0.8125 0.25 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "accel(2, x*2)", 0, 1,
                  "0 0 0.5857864376269049 24 1 1 0 0 0 -1 -1\n"
                  "0 0.5857864376269049 0.41421356237309515 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "every(2, rev, a b)", 0, 2,
                  "0 0.5 0.5 1 1 1 0 0 0 -1 -1\n0 0 0.5 2 1 1 0 0 0 -1 -1\n1 0 0.5 1 1 1 0 0 0 -1 -1\n"
                  "1 0.5 0.5 2 1 1 0 0 0 -1 -1\n" },
    // The changed pattern plays in cycles 0, 4, 8 and so on.
    GrammarCase { "every(4, rev, a b)", 3, 5,
                  "3 0 0.5 1 1 1 0 0 0 -1 -1\n3 0.5 0.5 2 1 1 0 0 0 -1 -1\n4 0.5 0.5 1 1 1 0 0 0 -1 -1\n"
                  "4 0 0.5 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "palindrome(a b)", 0, 2,
                  "0 0 0.5 1 1 1 0 0 0 -1 -1\n0 0.5 0.5 2 1 1 0 0 0 -1 -1\n1 0.5 0.5 1 1 1 0 0 0 -1 -1\n"
                  "1 0 0.5 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "chunk(2, rev, a b c d)", 0, 1,
                  "0 0.5 0.25 3 1 1 0 0 0 -1 -1\n0 0.75 0.25 4 1 1 0 0 0 -1 -1\n0 0.25 0.25 3 1 1 0 0 0 -1 -1\n"
                  "0 0 0.25 4 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "off(0.25, x)", 0, 1, "0 0 1 24 1 1 0 0 0 -1 -1\n0 0.25 0.75 24 1 1 0 0 0 -1 -1\n" },
    // rev without a parenthesis before the pattern is a plain word of it.
    GrammarCase { "off(0.25, rev x)", 0, 1,
                  "0 0 0.5 0 1 1 0 0 0 -1 -1\n0 0.5 0.5 24 1 1 0 0 0 -1 -1\n0 0.25 0.5 0 1 1 0 0 0 -1 -1\n"
                  "0 0.75 0.25 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "off(0.25, rev(a b))", 0, 1,
                  "0 0.5 0.5 1 1 1 0 0 0 -1 -1\n0 0 0.5 2 1 1 0 0 0 -1 -1\n0 0.75 0.25 1 1 1 0 0 0 -1 -1\n"
                  "0 0.25 0.5 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "off(0.25, rev, a b)", 0, 1,
                  "0 0 0.5 1 1 1 0 0 0 -1 -1\n0 0.5 0.5 2 1 1 0 0 0 -1 -1\n0 0.75 0.25 1 1 1 0 0 0 -1 -1\n"
                  "0 0.25 0.5 2 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "transpose(2, <a b>)!2", 0, 1, "0 0 0.5 3 1 1 0 0 0 -1 -1\n0 0.5 0.5 3 1 1 0 0 0 -1 -1\n" }));

// A line that only defines a name plays nothing, and each playing line becomes one step of the
// cycle, so x and riff split it in halves. A name can take the place of a function word such as
// rev. // starts a comment, but the / in x/2 still slows the pattern.
INSTANTIATE_TEST_SUITE_P (Programs, NotationPlays, testing::Values (
    GrammarCase { "", 0, 1, "" },
    GrammarCase { "// only a comment", 0, 1, "" },
    GrammarCase { "a = x", 0, 1, "" },
    GrammarCase { "x // y", 0, 1, "0 0 1 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x/2 // note", 0, 2, "0 0 1 24 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "a = x y\nb = a a\nb", 0, 1,
                  "0 0 0.25 24 1 1 0 0 0 -1 -1\n0 0.25 0.25 25 1 1 0 0 0 -1 -1\n0 0.5 0.25 24 1 1 0 0 0 -1 -1\n"
                  "0 0.75 0.25 25 1 1 0 0 0 -1 -1\n" },
    // Inside b's value, a is not yet defined: it is the plain word a.
    GrammarCase { "b = a\na = x\nb", 0, 1, "0 0 1 1 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "x\nriff = y z // the riff\nriff", 0, 1,
                  "0 0 0.5 24 1 1 0 0 0 -1 -1\n0 0.5 0.25 25 1 1 0 0 0 -1 -1\n0 0.75 0.25 26 1 1 0 0 0 -1 -1\n" },
    GrammarCase { "rev = x y\nrev", 0, 1, "0 0 0.5 24 1 1 0 0 0 -1 -1\n0 0.5 0.5 25 1 1 0 0 0 -1 -1\n" }));

} // namespace
} // namespace ostinel::tools
