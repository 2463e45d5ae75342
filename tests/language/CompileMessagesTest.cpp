/*
 * Pins the exact message and byte position of the first error compile reports for many faulty
 * source texts. Each MessageCase holds a text, the expected byte offset and the full expected
 * message. One parameterised test runs every case and also checks that the result is marked failed
 * and carries an empty pattern. The instantiations group cases by kind: whole programs, stray
 * characters, step syntax, numbers after modifiers, Euclidean groups, function words, and size or
 * depth limits.
 */
#include "language/Compiler.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmere
{
namespace
{

// One case: the source text, the byte offset the error must point at, and the whole message
// expected.
struct MessageCase
{
    std::string text;
    size_t position;
    std::string message;
};

// GoogleTest finds this overload to print a parameter in failure output. Only the first 60
// characters are shown, since some limit cases run to thousands of bytes.
void PrintTo (const MessageCase& c, std::ostream* os)
{
    *os << '"' << c.text.substr (0, 60) << '"';
}

class CompileMessages : public testing::TestWithParam<MessageCase>
{
};

TEST_P (CompileMessages, ReportFirstErrorAtItsByte)
{
    const auto& c = GetParam();
    // Every case compiles with default parse options.
    const auto result = compile (c.text, ParseOptions());
    EXPECT_FALSE (result.ok);
    // A failed compile must leave no partial pattern behind.
    EXPECT_TRUE (result.pattern.isEmpty());
    EXPECT_EQ (result.message, c.message);
    // Positions are byte offsets into the text.
    EXPECT_EQ (result.errorPosition, c.position);
}

// Messages for a stray modifier sign end with this hint followed by the sign itself, so for '*'
// the example reads x*.
const std::string modifierHint = "A modifier goes straight after the thing it changes, as in x";
// Appended when '(' follows something that is not a known word, listing the words that take a
// pattern.
const std::string euclidWords = ". To change a pattern the words are rev, off, every, transpose, invert, iter, ply, chunk, "
                                "palindrome, channel, cc, ramp, swing and accel";

// In "a = x\na = y", bytes 0 to 4 hold a = x and byte 5 is the newline, so the second a sits at
// byte 6. An empty definition points at byte 3, just after its '=', whether a newline or a comment
// follows. An unclosed '[' in "a = [x\nb" is reported at the newline, byte 6, not at the bracket.
// A redefinition on a third line points at that line's start, byte 12.
INSTANTIATE_TEST_SUITE_P (Programs, CompileMessages, testing::Values (
    MessageCase { "a = x\na = y", 6, "'a' is defined twice" },
    MessageCase { "a =\nx", 3, "'a' is empty" },
    MessageCase { "a = // later", 3, "'a' is empty" },
    MessageCase { "a = [x\nb", 6, "expected ']' to close '['. Add one at the end of it" },
    MessageCase { "x\nb = y )", 8,
                  "unexpected ')'. There is no '(' open here. Remove it, or open one after a verb like rev(" },
    MessageCase { "a = x\nb = a\nb = x", 12, "'b' is defined twice" },
    MessageCase { "a = y\nx ]", 8,
                  "unexpected ']'. There is no '[' open here. Remove it, or open one before the notes it holds" }));

// Each stray character is reported at its own byte. In "rev (x)" the error points at '(' on byte
// 4, because the space after rev leaves '(' starting a step rather than opening a call.
INSTANTIATE_TEST_SUITE_P (UnexpectedCharacters, CompileMessages, testing::Values (
    MessageCase { "x *", 2, "unexpected '*'. " + modifierHint + "*" },
    MessageCase { "x ^", 2, "unexpected '^'. " + modifierHint + "^" },
    MessageCase { "!", 0, "unexpected '!'. " + modifierHint + "!" },
    MessageCase { "x )", 2, "unexpected ')'. There is no '(' open here. Remove it, or open one after a verb like rev(" },
    MessageCase { "x , y", 2,
                  "unexpected ','. A ',' layers notes inside brackets, as in [c3, e3], or separates a verb's arguments" },
    MessageCase { "x y = z", 4, "unexpected '='. A name is defined at the start of its own line, as in riff = c3 e3" },
    MessageCase { "x >", 2, "unexpected '>'. There is no '<' open here. Remove it, or open one before the alternatives" },
    MessageCase { "x | y", 2, "unexpected '|'. A '|' chooses between layers inside brackets, as in [bd | sn]" },
    MessageCase { "rev (x)", 4, "unexpected '('. It cannot start a step" },
    MessageCase { ". x", 0, "unexpected '.'. It cannot start a step" }));

// When a group holds both ',' and '|', the error falls on whichever comes second: '|' at byte 6 in
// [x, y | z], and ',' at byte 6 in [x | y, z]. An unclosed '[' or '<' is reported at the end of
// the text. A '_' that opens a group fails even when a step comes before the group.
INSTANTIATE_TEST_SUITE_P (Steps, CompileMessages, testing::Values (
    MessageCase { "_ x", 0, "'_' needs a step before it" },
    MessageCase { "x [_ y]", 3, "'_' needs a step before it" },
    MessageCase { "[x y", 4, "expected ']' to close '['. Add one at the end of it" },
    MessageCase { "<x [y]", 6, "expected '>' to close '<'. Add one at the end of it" },
    MessageCase { "[x, y | z]", 6,
                  "a group uses ',' to layer or '|' to choose, not both. Use one or the other, as in [bd, sn] or [bd | sn]" },
    MessageCase { "[x | y, z]", 6,
                  "a group uses ',' to layer or '|' to choose, not both. Use one or the other, as in [bd, sn] or [bd | sn]" },
    MessageCase { "<x, y>", 2,
                  "',' and '|' are not allowed inside < >. Alternatives are separated by spaces, as in <bd sn>" },
    MessageCase { "<x | y>", 3,
                  "',' and '|' are not allowed inside < >. Alternatives are separated by spaces, as in <bd sn>" }));

// Most positions mark the byte right after the modifier sign, where its number should begin, so
// "x* 2" points at the space on byte 2. '?' instead points past the end of its number, byte 5 in
// "x?1.5". '%' after a mode's letters points at the count, byte 9 in c3'maj%ud65. A count of 0 and
// one too large for a whole number share a message.
INSTANTIATE_TEST_SUITE_P (Numbers, CompileMessages, testing::Values (
    MessageCase { "x*", 2, "expected a number after '*'. A number goes straight after it, as in x*2" },
    MessageCase { "x/ y", 2, "expected a number after '/'. A number goes straight after it, as in x*2" },
    MessageCase { "x@.", 2, "expected a number after '@'. A number goes straight after it, as in x*2" },
    MessageCase { "x* 2", 2, "expected a number after '*'. A number goes straight after it, as in x*2" },
    MessageCase { "x*1.2.3", 2, "bad number '1.2.3'" },
    MessageCase { "x/1.5", 2, "'/' needs a whole number" },
    MessageCase { "x!2.5", 2, "'!' needs a whole number" },
    MessageCase { "x^0", 2, "'^' takes a level up to 1, or a MIDI velocity up to 127" },
    MessageCase { "x^128", 2, "'^' takes a level up to 1, or a MIDI velocity up to 127" },
    MessageCase { "x:0", 2, "':' needs a length above zero (a fraction of the step, or steps)" },
    MessageCase { "x:65", 2, "':' needs a length above zero (a fraction of the step, or steps)" },
    MessageCase { "c3'maj%ud65", 9, "'%' takes 1 to 64 notes, as in c3'maj%ud8" },
    MessageCase { "x%0", 2, "'%' takes 1 to 64 notes, as in c3'maj%ud8" },
    MessageCase { "x*0", 2, "'*' needs a number above zero" },
    MessageCase { "\xc3\xa9\x01*0", 4, "'*' needs a number above zero" },   // bytes, not characters
    MessageCase { "x/0", 2, "'/' needs a whole number of 1 or more" },
    MessageCase { "x/99999999999", 2, "'/' needs a whole number of 1 or more" },
    MessageCase { "x!0", 2, "'!' needs a whole number of 1 or more" },
    MessageCase { "x?1.5", 5, "'?' needs a probability between 0 and 1, as in x?0.8" },
    MessageCase { "x@0", 2, "'@' needs a weight above zero" }));

// Positions are not always at '('. A bad argument in "y x(a)" points at the word x on byte 2, and
// too many hits in "x(9,8)" are reported at the step count on byte 4. An unclosed group is
// reported at the text's end, or at the first step after it, byte 8 in "x(3,8,1 y". A word close
// to a known one gets a suggestion instead of the word list.
INSTANTIATE_TEST_SUITE_P (Euclidean, CompileMessages, testing::Values (
    MessageCase { "y x(a)", 2, "'(' after a word means Euclidean, as in x(3,8)" + euclidWords },
    MessageCase { "[x](a)", 0, "'(' after a word means Euclidean, as in x(3,8)" + euclidWords },
    MessageCase { "ever(a)", 0, "'(' after a word means Euclidean, as in x(3,8). Did you mean every( ?" },
    MessageCase { "x(3)", 3, "expected ',' inside ( ). Euclidean notation is x(3,8): hits, then steps" },
    MessageCase { "x(3,8", 5, "expected ')' to close ( ). Euclidean notation is x(3,8): hits, then steps" },
    MessageCase { "x(3,8,1 y", 8, "expected ')' to close ( ). Euclidean notation is x(3,8): hits, then steps" },
    MessageCase { "x(3,65)", 4, "Euclidean steps must be between 1 and 64" },
    MessageCase { "x(0, 0)", 5, "Euclidean steps must be between 1 and 64" },
    MessageCase { "x(9,8)", 4, "Euclidean hits must be between 0 and the step count" },
    MessageCase { "x(3.5,8)", 2, "'(' needs a whole number" },
    MessageCase { "revv(3, c3)", 0, "'revv' is not a word that takes a pattern. Did you mean rev( ?" },
    MessageCase { "evry(3)", 0, "'evry' is not a word that takes a pattern. Did you mean every( ?" }));

// A range error points at the number's first byte, but a sign needs its number straight after it:
// in "transpose(- 2, c3)", byte 11 is the space after '-'. In "ply(0, ]" the missing pattern at
// byte 7 is reported, while "cc(128, ]" and "accel(9, ]" report their number. palindrome's ',' on
// byte 12 is where ')' is expected.
INSTANTIATE_TEST_SUITE_P (FunctionWords, CompileMessages, testing::Values (
    MessageCase { "rev()", 4, "expected a pattern here" },
    MessageCase { "rev(c3", 6, "expected ')' to close rev(). Add one at the end of it" },
    MessageCase { "palindrome(x, y)", 12, "expected ')' to close palindrome(). Add one at the end of it" },
    MessageCase { "transpose(65, c3)", 10, "transpose() moves by up to 64 steps of the scale, as in transpose(2, c3 e3)" },
    MessageCase { "transpose( -65 , c3)", 11,
                  "transpose() moves by up to 64 steps of the scale, as in transpose(2, c3 e3)" },
    MessageCase { "transpose(2 c3)", 12,
                  "'transpose' needs its arguments separated by ',', as in transpose(4, rev, c3 e3)" },
    MessageCase { "transpose(- 2, c3)", 11,
                  "expected a number after 'transpose'. A number goes straight after it, as in x*2" },
    MessageCase { "iter(0, x)", 5, "iter() steps through a phrase over 1 to 32 cycles, as in iter(4, c3 e3)" },
    MessageCase { "iter(33, x)", 5, "iter() steps through a phrase over 1 to 32 cycles, as in iter(4, c3 e3)" },
    MessageCase { "iter(1.5, x)", 5, "'iter' needs a whole number" },
    MessageCase { "ply(x)", 4, "expected a number after 'ply'. A number goes straight after it, as in x*2" },
    MessageCase { "ply(17, x)", 4, "ply() repeats each hit 1 to 16 times, as in ply(2, bd sn)" },
    MessageCase { "ply(0, ]", 7, "expected a pattern here" },
    MessageCase { "channel(17, x)", 8, "channel() takes a MIDI channel, 1 to 16, as in channel(10, bd sn)" },
    MessageCase { "cc(128, ]", 3, "cc() takes a controller number, 0 to 127, as in cc(1, ramp(1, 127, x*16))" },
    MessageCase { "swing(1.5, x)", 6, "swing() takes an amount from 0 to 1, as in swing(0.6, hh*8)" },
    MessageCase { "accel(0.1, x)", 6, "accel() takes a factor from 0.125 to 8, as in accel(2, x*8). Below one slows down" },
    MessageCase { "accel(9, ]", 6, "accel() takes a factor from 0.125 to 8, as in accel(2, x*8). Below one slows down" },
    MessageCase { "ramp(0, 100, x*4)", 5, "ramp() takes two MIDI velocities, 1 to 127, as in ramp(30, 120, x*8)" },
    MessageCase { "ramp(1, 128, x*4)", 5, "ramp() takes two MIDI velocities, 1 to 127, as in ramp(30, 120, x*8)" },
    MessageCase { "every(0, rev, x)", 6, "every() counts 1 to 32 cycles, as in every(4, rev, c3 e3)" },
    MessageCase { "every(4, iter, x)", 9, "every() takes one of rev, invert or palindrome as its second argument" },
    MessageCase { "every(4 rev, x)", 8, "'every' needs its arguments separated by ',', as in every(4, rev, c3 e3)" },
    MessageCase { "every(4, rev x)", 13, "'every' needs its arguments separated by ',', as in every(4, rev, c3 e3)" },
    MessageCase { "chunk(17, rev, a)", 6, "chunk() cuts the cycle into 1 to 16 parts, as in chunk(4, rev, c3 e3)" },
    MessageCase { "chunk(4, x, a)", 9, "chunk() takes one of rev, invert or palindrome as its second argument" },
    MessageCase { "off(1, x)", 4, "off() shifts by less than a whole cycle, as in off(0.125, c3 e3)" },
    MessageCase { "off(0.5, rev, )", 14, "expected a pattern here" }));

// Here 400 nines exceed every range, and 0. followed by 400 zeros and a 1 rounds to zero in a
// double, so it fails as a zero weight. x@ with 308 nines passes once and is rejected at the
// second weight, byte 313. The ':64' at byte 512 is the 171st in the chain. [x*1000]*1000 trips at
// the second 1000, byte 9. The step limit spans definitions, tripping at b's count, byte 17.
// Nesting trips on the 129th '[' or 'rev(', bytes 128 and 512.
INSTANTIATE_TEST_SUITE_P (Limits, CompileMessages, testing::Values (
    MessageCase { "x!1025", 2, "'!' takes a count up to 1024, as in x!4" },
    MessageCase { "x*1025", 2, "'*' takes a factor up to 1024, as in x*16" },
    // A number too large for a double meets the range check of what it belongs to.
    MessageCase { "x*" + std::string (400, '9'), 2, "'*' takes a factor up to 1024, as in x*16" },
    MessageCase { "x@" + std::string (400, '9'), 2, "'@' needs a smaller number, such as 2 or 0.5" },
    MessageCase { "x!" + std::string (400, '9'), 2, "'!' needs a whole number of 1 or more" },
    MessageCase { "x%" + std::string (400, '9'), 2, "'%' takes 1 to 64 notes, as in c3'maj%ud8" },
    MessageCase { "x?" + std::string (400, '9'), 402, "'?' needs a probability between 0 and 1, as in x?0.8" },
    MessageCase { "swing(" + std::string (400, '9') + ", x)", 6,
                  "swing() takes an amount from 0 to 1, as in swing(0.6, hh*8)" },
    MessageCase { "transpose(-" + std::string (400, '9') + ", x)", 10,
                  "transpose() moves by up to 64 steps of the scale, as in transpose(2, c3 e3)" },
    MessageCase { "x@0." + std::string (400, '0') + "1", 2, "'@' needs a weight above zero" },
    MessageCase { "x@" + std::string (308, '9') + " y@" + std::string (308, '9'), 313,
                  "'@' needs a smaller number, such as 2 or 0.5" },
    MessageCase { [] { std::string s = "x"; for (int i = 0; i < 200; ++i) s += ":64"; return s; }(), 512,
                  "':' needs a smaller number, such as 2 or 0.5" },
    MessageCase { "x" + std::string (4000, '^'), 3181, "'^' takes a level up to 1, or a MIDI velocity up to 127" },
    MessageCase { "[x*1000]*1000", 9,
                  "one cycle can play at most 16384 steps, counting repeats and speed-ups, as in [x*16]*16" },
    MessageCase { "a = x!1000\nb = a!1000", 17,
                  "one cycle can play at most 16384 steps, counting repeats and speed-ups, as in [x*16]*16" },
    MessageCase { "<" + [] { std::string s; for (int i = 0; i < 16; ++i) s += "x!1024 "; return s; }() + ">", 108,
                  "one cycle can play at most 16384 steps, counting repeats and speed-ups, as in [x*16]*16" },
    MessageCase { std::string (200, '['), 128, "brackets, calls and modifiers nest at most 128 deep, as in [c3 [e3 g3]*2]" },
    MessageCase { [] { std::string s; for (int i = 0; i < 200; ++i) s += "rev("; return s; }(), 512,
                  "brackets, calls and modifiers nest at most 128 deep, as in [c3 [e3 g3]*2]" },
    MessageCase { "x" + std::string (200, '?'), 128,
                  "brackets, calls and modifiers nest at most 128 deep, as in [c3 [e3 g3]*2]" },
    MessageCase { "riff_a = x\nriff_a", 0,
                  "'riff_a' cannot be used, since '_' holds a step. Name it without '_', as in riff2 = c3 e3" }));

} // namespace
} // namespace quillmere
