/*
 * Parses a function call once its word has been read, choosing a branch by the word. One-pattern
 * words go to applyFunctionArgument. Transpose, ramp, every, chunk and off each get their own
 * reading. The remaining words are looked up in numberCalls. Each branch reads its numbers, commas
 * and patterns in order and reports a bad number at that number's position. The built nodes are
 * then wrapped or combined, carrying their work and depth. Nesting is entered before the arguments
 * and released only after the closing parenthesis.
 */
#include "language/Parser.h"

#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"
#include "language/TransformNodes.h"

#include <algorithm>

namespace quillmere
{

namespace
{

// A call of a number, then a pattern, with the range its number must lie in.
struct NumberCall
{
    std::string_view word;
    bool whole;
    double low;
    double high;
    // When false, the number's range is checked only after the pattern parses, so an error inside
    // the pattern is reported first.
    bool checkBeforePattern;
    const char* rangeMessage;
    // Builds the node from the parsed child and the number; whole values arrive already rounded
    // and are cast to int32_t.
    NodePtr (*make) (NodePtr child, double value);
};

const NumberCall numberCalls[] = {
    { "iter", true, 1, 32, false, "iter() steps through a phrase over 1 to 32 cycles, as in iter(4, c3 e3)",
      [] (NodePtr a, double n) { return makeIter (std::move (a), static_cast<int32_t> (n)); } },
    { "ply", true, 1, 16, false, "ply() repeats each hit 1 to 16 times, as in ply(2, bd sn)",
      [] (NodePtr a, double n) { return makePly (std::move (a), static_cast<int32_t> (n)); } },
    { "channel", true, 1, 16, false, "channel() takes a MIDI channel, 1 to 16, as in channel(10, bd sn)",
      [] (NodePtr a, double n) { return makeChannel (std::move (a), static_cast<int32_t> (n)); } },
    { "cc", true, 0, 127, true, "cc() takes a controller number, 0 to 127, as in cc(1, ramp(1, 127, x*16))",
      [] (NodePtr a, double n) { return makeCc (std::move (a), static_cast<int32_t> (n)); } },
    { "swing", false, 0, 1, true, "swing() takes an amount from 0 to 1, as in swing(0.6, hh*8)",
      [] (NodePtr a, double x) { return makeSwing (std::move (a), x); } },
    { "accel", false, 0.125, 8, true, "accel() takes a factor from 0.125 to 8, as in accel(2, x*8). Below one slows down",
      [] (NodePtr a, double x) { return makeAccel (std::move (a), x); } },
};

const char* const transposeRange = "transpose() moves by up to 64 steps of the scale, as in transpose(2, c3 e3)";
const char* const rampRange = "ramp() takes two MIDI velocities, 1 to 127, as in ramp(30, 120, x*8)";
const char* const everyRange = "every() counts 1 to 32 cycles, as in every(4, rev, c3 e3)";
const char* const chunkRange = "chunk() cuts the cycle into 1 to 16 parts, as in chunk(4, rev, c3 e3)";
const char* const offRange = "off() shifts by less than a whole cycle, as in off(0.125, c3 e3)";

bool inRange (double v, double low, double high)
{
    return v >= low && v <= high;
}

} // namespace

BuiltNode Parser::parseCall (std::string_view word, size_t wordStart)
{
    checkWord (word, wordStart);
    enterNesting (wordStart);
    // Steps past the character after the word before any argument is read.
    ++position;
    skipBlanks();

    BuiltNode result;
    if (functionWordKind (word) == 1)
        result = applyFunctionArgument (word, parseArgument(), wordStart);
    else if (word == "transpose")
    {
        skipBlanks();
        const size_t argumentAt = position;
        // The sign is read here and applied after the number. "-3" gives an amount of -3, and the
        // range is checked only once the pattern has parsed.
        const bool negative = ! atEnd() && current() == '-';
        if (negative)
            ++position;
        const int64_t steps = readWholeNumber (word);
        expectComma (word);
        const BuiltNode a = parseArgument();
        const int64_t amount = negative ? -steps : steps;
        if (amount < -64 || amount > 64)
            failAt (transposeRange, argumentAt);
        result = wrapNode (makeLane (a.node, laneTranspose, static_cast<int32_t> (amount), options.degreeOfPitch,
                                     options.pitchOfDegree),
                           a, wordStart);
    }
    else if (word == "ramp")
    {
        const size_t fromAt = position;
        const double from = readNumber (word);
        expectComma (word);
        const double to = readNumber (word);
        if (! inRange (from, 1, 127) || ! inRange (to, 1, 127))
            failAt (rampRange, fromAt);
        expectComma (word);
        const BuiltNode a = parseArgument();
        // Velocities become levels by dividing by 127, so 127 gives 1.0 and 64 about 0.504.
        result = wrapNode (makeRamp (a.node, from / 127.0, to / 127.0), a, wordStart);
    }
    else if (word == "every" || word == "chunk")
    {
        const bool every = word == "every";
        const size_t countAt = position;
        const int32_t n = readWholeNumber (word);
        // every counts up to 32 cycles; chunk cuts into at most 16 parts.
        if (n < 1 || n > (every ? 32 : 16))
            failAt (every ? everyRange : chunkRange, countAt);
        expectComma (word);
        const size_t changeAt = position;
        const std::string_view change = readWordRun();
        if (! isChangeWord (change))
            failAt (std::string (word) + "() takes one of rev, invert or palindrome as its second argument", changeAt);
        expectComma (word);
        const BuiltNode a = parseArgument();
        const BuiltNode changed = applyFunctionArgument (change, a, changeAt);
        if (every)
        {
            // An alternation of n patterns whose first is the changed one. For n = 4 the changed
            // pattern fills one slot in four.
            std::vector<NodePtr> cycles (static_cast<size_t> (n), a.node);
            cycles[0] = changed.node;
            // Work counts the node, each of its n slots sharing the same children, and the heavier
            // child.
            const int64_t work = 1 + n + std::max (a.work, changed.work);
            result = combineNode (makeAlt (std::move (cycles)), work, changed.depth, wordStart);
        }
        else
            result = combineNode (makeChunk (a.node, changed.node, n), 1 + a.work + changed.work, changed.depth,
                                  wordStart);
    }
    else if (word == "off")
    {
        const size_t shiftAt = position;
        const double shift = readNumber (word);
        // Written as a negated test so that NaN also fails. The shift must lie strictly inside
        // (-1, 1).
        if (! (shift > -1.0 && shift < 1.0))
            failAt (offRange, shiftAt);
        expectComma (word);
        // The change word is optional; when it is empty, the shifted copy is the plain pattern.
        const std::string_view change = readChangeWord (word);
        const BuiltNode a = parseArgument();
        const BuiltNode copy = change.empty() ? a : applyFunctionArgument (change, a, wordStart);
        const BuiltNode shifted = wrapNode (makeShift (copy.node, shift), copy, wordStart);
        // Plays the original and the shifted copy together.
        result = combineNode (makeStack ({ a.node, shifted.node }), 1 + a.work + shifted.work, shifted.depth,
                              wordStart);
    }
    else
    {
        const auto call = std::find_if (std::begin (numberCalls), std::end (numberCalls),
                                        [word] (const NumberCall& c) { return c.word == word; });
        const size_t numberAt = position;
        // The number is read as a whole number or a decimal, as the row's `whole` says.
        const double value = call->whole ? readWholeNumber (word) : readNumber (word);
        const bool valid = inRange (value, call->low, call->high);
        if (call->checkBeforePattern && ! valid)
            failAt (call->rangeMessage, numberAt);
        expectComma (word);
        const BuiltNode a = parseArgument();
        // Rows that did not check before the pattern check here, so the pattern's own errors come
        // first.
        if (! valid)
            failAt (call->rangeMessage, numberAt);
        result = wrapNode (call->make (a.node, value), a, wordStart);
    }

    expectCallClosing (word);
    // Pairs with enterNesting at the start of the call.
    --nesting;
    return result;
}

std::string_view Parser::readChangeWord (std::string_view word)
{
    // Looks ahead: the run is taken only if it is a change word followed by a comma. Otherwise the
    // position is restored, so in "off(0.25, rev x)" the word rev is read again as part of the
    // pattern.
    const size_t remembered = position;
    const std::string_view run = readWordRun();
    skipBlanks();
    if (isChangeWord (run) && ! atEnd() && current() == ',')
    {
        expectComma (word);
        return run;
    }
    position = remembered;
    return {};
}

BuiltNode Parser::parseArgument()
{
    skipBlanks();
    const size_t at = position;
    ReadSteps sequence = parseSequence();
    // An argument with no steps is an error rather than a silent empty pattern.
    if (sequence.steps.empty())
        fail ("expected a pattern here");
    return sequenceNode (std::move (sequence), at);
}

void Parser::expectComma (std::string_view word)
{
    skipBlanks();
    if (atEnd() || current() != ',')
        fail ("'" + std::string (word) + "' needs its arguments separated by ',', as in " + std::string (word)
              + "(4, rev, c3 e3)");
    // Consumes the comma and any blanks after it, so the next reader starts at the argument.
    ++position;
    skipBlanks();
}

void Parser::expectCallClosing (std::string_view word)
{
    skipBlanks();
    if (atEnd() || current() != ')')
        fail ("expected ')' to close " + std::string (word) + "(). Add one at the end of it");
    ++position;
}

BuiltNode Parser::applyFunctionArgument (std::string_view changeWord, const BuiltNode& argument, size_t at)
{
    checkWord (changeWord, at);
    // invert becomes a lane node using the parser's degree and pitch mappings.
    if (changeWord == "invert")
        return wrapNode (makeLane (argument.node, laneInvert, 0, options.degreeOfPitch, options.pitchOfDegree),
                         argument, at);

    const BuiltNode reversed = wrapNode (makeRev (argument.node), argument, at);
    if (changeWord == "rev")
        return reversed;

    // Work is 1 for the alternation, 2 for its slots, plus the heavier child.
    const int64_t work = 1 + 2 + std::max (argument.work, reversed.work);
    return combineNode (makeAlt ({ argument.node, reversed.node }), work, reversed.depth, at);
}

} // namespace quillmere
