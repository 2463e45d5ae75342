/*
 * Reads notation text by recursive descent into a tree of nodes, throwing a ParseFailure that
 * carries a byte position and a message for the musician. A sequence is read step by step until
 * the text ends or a byte that ends sequences appears. Each step is a rest, a bracketed group, an
 * alternation, a call or a word, followed by any postfix modifiers; append then adds it with its
 * repeat and weight. Every built node carries an estimate of the node queries one cycle costs and
 * its depth, which combineNode checks against the notation limits as the tree grows.
 */
#include "language/Parser.h"

#include "language/ArpNode.h"
#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"
#include "language/NotationLimits.h"
#include "language/Suggestions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quillmere
{

namespace
{

// The numbers in these two messages match maxDepth and maxWork.
const char* const tooDeep = "brackets, calls and modifiers nest at most 128 deep, as in [c3 [e3 g3]*2]";
const char* const tooMuchWork = "one cycle can play at most 16384 steps, counting repeats and speed-ups, as in [x*16]*16";

std::string quoted (std::string_view s)
{
    return "'" + std::string (s) + "'";
}

// With no function word close to the misread word, the list of all of them is offered instead.
std::string euclidSuffix (std::string_view suggestion)
{
    if (suggestion.empty())
        return ". To change a pattern the words are " + functionWordList();
    return ". Did you mean " + std::string (suggestion) + "( ?";
}

// A run that from_chars finds out of range: too large when a non-zero digit stands before
// the point; otherwise too small to tell from zero.
bool isTooLarge (std::string_view run)
{
    // Runs hold only digits and points, so out of range means either a huge number, such as a
    // 400-digit integer, or a value like a point followed by hundreds of zeros and a 1, which
    // underflows.
    for (char c : run)
    {
        if (c == '.')
            return false;
        if (c != '0')
            return true;
    }
    return false;
}

} // namespace

// A hint for a byte that cannot start a step, saying where that byte belongs instead.
std::string unexpectedCharacter (char c)
{
    std::string message = "unexpected '" + std::string (1, c) + "'. ";
    switch (c)
    {
        case '!': case '%': case '&': case '*': case '/': case ':': case '?': case '@': case '^':
            return message + "A modifier goes straight after the thing it changes, as in x" + c;
        case ')':
            return message + "There is no '(' open here. Remove it, or open one after a verb like rev(";
        case ',':
            return message + "A ',' layers notes inside brackets, as in [c3, e3], or separates a verb's arguments";
        case '=':
            return message + "A name is defined at the start of its own line, as in riff = c3 e3";
        case '>':
            return message + "There is no '<' open here. Remove it, or open one before the alternatives";
        case ']':
            return message + "There is no '[' open here. Remove it, or open one before the notes it holds";
        case '|':
            return message + "A '|' chooses between layers inside brackets, as in [bd | sn]";
        default:
            return message + "It cannot start a step";
    }
}

// The new node lies one level above its deepest child. Depth and work are both checked here, so a
// tree that grows too large fails at the text that made it, `at`.
BuiltNode combineNode (NodePtr node, int64_t work, int32_t childDepth, size_t at)
{
    if (childDepth + 1 > notationLimits::maxDepth)
        Parser::failAt (tooDeep, at);
    if (work > notationLimits::maxWork)
        Parser::failAt (tooMuchWork, at);
    return { std::move (node), work, childDepth + 1 };
}

// A node over one child costs one query more than the child.
BuiltNode wrapNode (NodePtr node, const BuiltNode& child, size_t at)
{
    return combineNode (std::move (node), 1 + child.work, child.depth, at);
}

Parser::Parser (std::string_view textToRead, const ParseOptions& parseOptions, const Definitions& visible)
    : text (textToRead), options (parseOptions), definitions (visible)
{
}

// Fails at the current reading position.
void Parser::fail (std::string message) const
{
    failAt (std::move (message), position);
}

void Parser::failAt (std::string message, size_t at)
{
    throw ParseFailure { at, std::move (message) };
}

void Parser::skipBlanks()
{
    while (! atEnd() && isBlank (text[position]))
        ++position;
}

// Stops before the byte that ends the sequence without consuming it, so the caller checks which
// closer it is. `alternatives` makes append count work as it does for an alternation.
ReadSteps Parser::parseSequence (bool alternatives)
{
    ReadSteps sequence;
    sequence.alternatives = alternatives;
    for (;;)
    {
        skipBlanks();
        if (atEnd() || isSequenceEnd (current()))
            return sequence;
        parseStep (sequence);
    }
}

// A sequence queries each of its steps, so its work is one plus their sum.
BuiltNode Parser::sequenceNode (ReadSteps sequence, size_t at)
{
    const int64_t work = 1 + sequence.workSum;
    const int32_t depth = sequence.depth;
    return combineNode (makeSeq (std::move (sequence.steps)), work, depth, at);
}

void Parser::parseStep (ReadSteps& sequence)
{
    const size_t stepStart = position;
    const char c = current();

    // '_' stretches the step before it by one more unit of weight, so "x _ _" gives x a weight of
    // 3 beside steps of weight 1; '_' takes no modifiers of its own.
    if (c == '_')
    {
        if (sequence.steps.empty())
            fail ("'_' needs a step before it");
        ++position;
        sequence.steps.back().weight += 1.0;
        sequence.totalWeight += 1.0;
        return;
    }

    BuiltNode built;
    std::string_view word;
    if (c == '~')
    {
        ++position;
        built.node = makeRest();
    }
    else if (c == '[')
        built = parseGroup (stepStart);
    else if (c == '<')
        built = parseAlternation (stepStart);
    else if (isNotationSymbol (c))
        fail (unexpectedCharacter (c));
    else
    {
        // The byte is neither blank nor a symbol, so the run holds at least one byte.
        const std::string_view run = readWordRun();
        // A function word counts as a call only when '(' comes directly after it. Otherwise it is
        // read as a word, and a later '(' is taken for Euclidean notation in readModifiers.
        if (functionWordKind (run) != 0 && ! atEnd() && current() == '(')
            built = parseCall (run, stepStart);
        else
        {
            // Only bare words keep their text, for the spelling suggestions readEuclid makes.
            word = run;
            built = parseWord (run, stepStart);
        }
    }
    readModifiers (built, sequence, stepStart, word);
}

BuiltNode Parser::parseWord (std::string_view word, size_t wordStart)
{
    // A definition takes precedence over a pitch word of the same name and brings its built work
    // and depth along, so each use counts them again.
    if (const auto found = definitions.find (word); found != definitions.end())
        return found->second;

    checkWord (word, wordStart);
    // Without the callbacks, the hit has no pitches and voicing -1.
    const int voicing = options.voicingCode ? options.voicingCode (word) : -1;
    std::vector<int32_t> pitches;
    if (options.pitchWords)
    {
        const auto words = options.pitchWords (word);
        pitches.assign (words.begin(), words.end());
    }
    // A plain word costs one query and is one level deep.
    return { makeHit (std::move (pitches), voicing), 1, 1 };
}

void Parser::checkWord (std::string_view word, size_t at) const
{
    if (! options.checkWord)
        return;
    std::string message = options.checkWord (word);
    if (! message.empty())
        failAt (std::move (message), at);
}

// A number starts with a digit, or with a point followed by a digit, so a bare '.' after '^' is
// left as the halving modifier.
bool Parser::numberFollows() const noexcept
{
    if (atEnd())
        return false;
    if (isDigit (text[position]))
        return true;
    return text[position] == '.' && position + 1 < text.size() && isDigit (text[position + 1]);
}

void Parser::readModifiers (BuiltNode& built, ReadSteps& sequence, size_t stepStart, std::string_view word)
{
    // Level, gate and glide are gathered over all the modifiers and applied once at the end, as a
    // shape node around whatever the other modifiers built.
    double levelFactor = 1.0;
    double absoluteLevel = -1.0;
    double gateFactor = 1.0;
    bool glide = false;
    // Repeat and weight start at 1. The cost and weight errors point at the step until a modifier
    // moves them.
    StepPlacement placement { 1, 1.0, stepStart, stepStart };

    // Modifiers may come in any order and number; the first byte that is none of them ends the
    // step.
    for (bool reading = true; reading && ! atEnd();)
    {
        const size_t at = position;
        switch (current())
        {
            case '^':
            {
                ++position;
                if (! numberFollows())
                {
                    // Each bare '^' raises the level by 1.25, and only a very long run of them can
                    // overflow to infinity.
                    levelFactor *= 1.25;
                    if (! std::isfinite (levelFactor))
                        failAt ("'^' takes a level up to 1, or a MIDI velocity up to 127", at);
                    break;
                }
                const size_t numberAt = position;
                const double v = readNumber ("^");
                if (v <= 0.0 || v > 127.0)
                    failAt ("'^' takes a level up to 1, or a MIDI velocity up to 127", numberAt);
                // A value up to 1 is a factor on the level. Above 1 it is a MIDI velocity, and a
                // later one replaces an earlier one: ^64 sets the level to 64/127.
                if (v <= 1.0)
                    levelFactor *= v;
                else
                    absoluteLevel = v / 127.0;
                break;
            }
            case '.':
                ++position;
                levelFactor *= 0.5;
                break;
            case '&':
                ++position;
                glide = true;
                break;
            case ':':
            {
                ++position;
                const size_t numberAt = position;
                const double g = readNumber (":");
                if (g <= 0.0 || g > 64.0)
                    failAt ("':' needs a length above zero (a fraction of the step, or steps)", numberAt);
                // Lengths multiply, so x:2:0.5 keeps the step's length.
                gateFactor *= g;
                if (! std::isfinite (gateFactor))
                    failAt ("':' needs a smaller number, such as 2 or 0.5", numberAt);
                break;
            }
            case '%':
                ++position;
                readArpeggio (built, at);
                break;
            case '*':
            {
                ++position;
                const size_t numberAt = position;
                const double f = readNumber ("*");
                if (f <= 0.0)
                    failAt ("'*' needs a number above zero", numberAt);
                if (f > notationLimits::maxFactor)
                    failAt ("'*' takes a factor up to 1024, as in x*16", numberAt);
                // Work grows with the number of copies the speed-up plays, rounded up: *2.5 costs
                // three times the child, and *0.5 costs it once.
                const auto copies = std::max<int64_t> (0, static_cast<int64_t> (std::ceil (f - 1e-9)));
                built = combineNode (makeFast (built.node, f), 1 + copies * built.work, built.depth, numberAt);
                placement.costAt = numberAt;
                break;
            }
            case '/':
            {
                ++position;
                const size_t numberAt = position;
                // '/' takes only whole numbers, and a slowed node costs one query more than its
                // child.
                const int32_t n = readWholeNumber ("/");
                if (n < 1)
                    failAt ("'/' needs a whole number of 1 or more", numberAt);
                built = wrapNode (makeSlow (built.node, n), built, numberAt);
                break;
            }
            case '!':
            {
                ++position;
                // '!' with a count sets the repeat outright, while each bare '!' adds one: x!
                // plays twice and x!3! four times.
                if (! atEnd() && isDigit (current()))
                {
                    const size_t numberAt = position;
                    const int32_t n = readWholeNumber ("!");
                    if (n < 1)
                        failAt ("'!' needs a whole number of 1 or more", numberAt);
                    if (n > notationLimits::maxRepeat)
                        failAt ("'!' takes a count up to 1024, as in x!4", numberAt);
                    placement.repeat = n;
                    placement.costAt = numberAt;
                }
                else
                {
                    if (placement.repeat >= notationLimits::maxRepeat)
                        failAt ("'!' takes a count up to 1024, as in x!4", at);
                    ++placement.repeat;
                    placement.costAt = at;
                }
                break;
            }
            case '?':
            {
                ++position;
                // A bare '?' keeps the step half the time.
                double p = 0.5;
                if (numberFollows())
                {
                    p = readNumber ("?");
                    if (p < 0.0 || p > 1.0)
                        fail ("'?' needs a probability between 0 and 1, as in x?0.8");
                }
                built = wrapNode (makeProb (built.node, p), built, at);
                break;
            }
            // A '(' straight after a step is Euclidean notation, since calls were already taken in
            // parseStep.
            case '(':
                placement.costAt = readEuclid (built, stepStart, word);
                break;
            case '@':
            {
                ++position;
                const size_t numberAt = position;
                const double w = readNumber ("@");
                if (w <= 0.0)
                    failAt ("'@' needs a weight above zero", numberAt);
                // A later '@' replaces an earlier weight.
                placement.weight = w;
                placement.weightAt = numberAt;
                break;
            }
            default:
                reading = false;
                break;
        }
    }

    // Only a step that one of these modifiers changed is wrapped in a shape.
    if (levelFactor != 1.0 || absoluteLevel >= 0.0 || gateFactor != 1.0 || glide)
        built = wrapNode (makeShape (built.node, levelFactor, absoluteLevel, gateFactor, glide), built, stepStart);

    append (sequence, built, placement, stepStart);
}

void Parser::readArpeggio (BuiltNode& built, size_t at)
{
    struct ModeLetters
    {
        std::string_view letters;
        int32_t mode;
    };
    // Two-letter modes first: "%ud" is up-down, while "%ua" is up followed by the step a.
    static constexpr ModeLetters modes[] = {
        { "ud", arpMode::upDown }, { "du", arpMode::downUp }, { "u", arpMode::up },        { "d", arpMode::down },
        { "r", arpMode::random },  { "o", arpMode::outsideIn }, { "i", arpMode::insideOut }, { "a", arpMode::alberti },
        { "p", arpMode::pedal },   { "w", arpMode::walk },      { "s", arpMode::shuffle },
    };

    int32_t mode = arpMode::up;
    // The first letters that match choose the mode; with none, the mode is up.
    for (const auto& candidate : modes)
        if (text.substr (position, candidate.letters.size()) == candidate.letters)
        {
            mode = candidate.mode;
            position += candidate.letters.size();
            break;
        }

    // 0 stands for no count written.
    int32_t count = 0;
    if (! atEnd() && isDigit (current()))
    {
        const size_t numberAt = position;
        count = readWholeNumber ("%");
        if (count < 1 || count > 64)
            failAt ("'%' takes 1 to 64 notes, as in c3'maj%ud8", numberAt);
    }
    built = wrapNode (makeArp (built.node, mode, count), built, at);
}

size_t Parser::readEuclid (BuiltNode& built, size_t stepStart, std::string_view word)
{
    ++position;
    skipBlanks();
    // Without a number after '(', the message suggests the function word closest to the step's
    // word, or lists all of them.
    if (atEnd() || ! isDigit (current()))
        failAt ("'(' after a word means Euclidean, as in x(3,8)" + euclidSuffix (didYouMean (word, functionWords())),
                stepStart);

    try
    {
        const size_t hitsAt = position;
        const int32_t hits = readWholeNumber ("(");
        skipBlanks();
        if (atEnd() || current() != ',')
            fail ("expected ',' inside ( ). Euclidean notation is x(3,8): hits, then steps");
        ++position;
        skipBlanks();
        const size_t stepsAt = position;
        const int32_t steps = readWholeNumber (",");
        skipBlanks();
        // Rotation is optional, as in x(3,8,2).
        int32_t rotation = 0;
        if (! atEnd() && current() == ',')
        {
            ++position;
            skipBlanks();
            rotation = readWholeNumber (",");
        }
        skipBlanks();
        if (atEnd() || current() != ')')
            fail ("expected ')' to close ( ). Euclidean notation is x(3,8): hits, then steps");
        ++position;
        // Ranges are checked only once the ')' is read, so a malformed call fails on its syntax
        // first.
        if (steps < 1 || steps > 64)
            failAt ("Euclidean steps must be between 1 and 64", stepsAt);
        if (hits < 0 || hits > steps)
            failAt ("Euclidean hits must be between 0 and the step count", stepsAt);
        // Each hit plays the child once, so work is one plus hits times the child's work: x(3,8)
        // of a plain word costs 4.
        built = combineNode (makeEuclid (built.node, hits, steps, rotation), 1 + hits * built.work, built.depth,
                             hitsAt);
        // The position of the hits becomes where a too-much-work error for this step points.
        return hitsAt;
    }
    catch (const ParseFailure&)
    {
        // Any failure inside the parentheses is reported as a misspelled verb when a function word
        // lies close to the step's word; otherwise the failure is thrown on unchanged.
        const std::string suggestion = didYouMean (word, functionWords());
        if (suggestion.empty())
            throw;
        failAt (quoted (word) + " is not a word that takes a pattern. Did you mean " + suggestion + "( ?", stepStart);
    }
}

void Parser::append (ReadSteps& sequence, const BuiltNode& built, const StepPlacement& placement, size_t stepStart)
{
    const int32_t repeat = placement.repeat;
    // The sequence will sit one level above this step.
    if (built.depth + 1 > notationLimits::maxDepth)
        failAt (tooDeep, stepStart);

    // Each repeat queries the step again. An alternation queries only one step per cycle, so its
    // work counts every step once plus the costliest one, while a plain sequence sums them all.
    // Three plain words followed by x!4 sum to 7, which gives a work of 8.
    const int64_t added = repeat * built.work;
    const int64_t sum = sequence.workSum + added;
    const int64_t max = std::max (sequence.workMax, built.work);
    const int64_t count = static_cast<int64_t> (sequence.steps.size()) + repeat;
    const int64_t work = sequence.alternatives ? 1 + count + max : 1 + sum;
    if (work > notationLimits::maxWork)
        failAt (tooMuchWork, placement.costAt);
    // Both totals are checked before the sequence is changed.
    const double totalWeight = sequence.totalWeight + repeat * placement.weight;
    if (! std::isfinite (totalWeight))
        failAt ("'@' needs a smaller number, such as 2 or 0.5", placement.weightAt);

    // A repeat adds copies of the same node, each with the full weight.
    for (int32_t i = 0; i < repeat; ++i)
        sequence.steps.push_back ({ built.node, placement.weight });
    sequence.totalWeight = totalWeight;
    sequence.workSum = sum;
    sequence.workMax = max;
    sequence.depth = std::max (sequence.depth, built.depth);
}

// Counts the brackets open while reading and bounds recursion through parseGroup and
// parseAlternation before any node is built. Each of them decrements the count again after reading
// its closer.
void Parser::enterNesting (size_t opener)
{
    if (++nesting > notationLimits::maxDepth)
        failAt (tooDeep, opener);
}

BuiltNode Parser::parseGroup (size_t opener)
{
    enterNesting (opener);
    ++position;
    ReadSteps first = parseSequence();
    skipBlanks();

    BuiltNode group;
    // With no ',' or '|' after the first sequence, the group is just that sequence.
    if (atEnd() || (current() != ',' && current() != '|'))
        group = sequenceNode (std::move (first), opener);
    else
    {
        // The first separator decides whether the group layers or chooses, and every later
        // separator must be the same.
        const char separator = current();
        std::vector<NodePtr> layers;
        int64_t workSum = 0;
        int64_t workMax = 0;
        int32_t depth = 0;
        auto addLayer = [&] (ReadSteps sequence, size_t layerAt)
        {
            const BuiltNode layer = sequenceNode (std::move (sequence), layerAt);
            workSum += layer.work;
            workMax = std::max (workMax, layer.work);
            depth = std::max (depth, layer.depth);
            layers.push_back (layer.node);
            // Work is checked after each layer, so a huge group fails at the layer that tips it
            // over. A stack queries every layer, while a choice queries the costliest one plus the
            // layer count. [bd sn, hh*8] costs 1 + 3 + 10 = 14.
            const int64_t work = separator == ',' ? 1 + workSum : 1 + static_cast<int64_t> (layers.size()) + workMax;
            if (work > notationLimits::maxWork)
                failAt (tooMuchWork, layerAt);
        };

        addLayer (std::move (first), opener);
        while (! atEnd() && current() == separator)
        {
            ++position;
            const size_t layerAt = position;
            ReadSteps next = parseSequence();
            skipBlanks();
            addLayer (std::move (next), layerAt);
        }
        // The loop stops at the other separator, which is refused.
        if (! atEnd() && (current() == ',' || current() == '|'))
            fail ("a group uses ',' to layer or '|' to choose, not both. Use one or the other, as in [bd, sn] or [bd | sn]");

        const int64_t work = separator == ',' ? 1 + workSum : 1 + static_cast<int64_t> (layers.size()) + workMax;
        NodePtr node = separator == ',' ? makeStack (std::move (layers)) : makeChoice (std::move (layers));
        group = combineNode (std::move (node), work, depth, opener);
    }

    expectClosing (']', "'['");
    --nesting;
    return group;
}

BuiltNode Parser::parseAlternation (size_t opener)
{
    enterNesting (opener);
    ++position;
    // Reading the steps as alternatives makes append count work for one step per cycle.
    ReadSteps sequence = parseSequence (true);
    skipBlanks();
    if (! atEnd() && (current() == ',' || current() == '|'))
        fail ("',' and '|' are not allowed inside < >. Alternatives are separated by spaces, as in <bd sn>");

    std::vector<NodePtr> alternatives;
    alternatives.reserve (sequence.steps.size());
    // Only the nodes are kept, so '@' and '_' weights have no effect here, while a repeat gives
    // one alternative several turns: <a!2 b> holds a, a, b.
    for (const auto& step : sequence.steps)
        alternatives.push_back (step.node);
    const int64_t work = 1 + static_cast<int64_t> (alternatives.size()) + sequence.workMax;
    BuiltNode alternation
        = combineNode (makeAlt (std::move (alternatives)), work, sequence.depth, opener);

    expectClosing ('>', "'<'");
    --nesting;
    return alternation;
}

void Parser::expectClosing (char closer, const char* opener)
{
    skipBlanks();
    if (! atEnd() && current() == closer)
    {
        ++position;
        return;
    }
    fail ("expected '" + std::string (1, closer) + "' to close " + opener + ". Add one at the end of it");
}

std::string_view Parser::readWordRun()
{
    const size_t start = position;
    while (! atEnd() && isWordCharacter (current()))
        ++position;
    return text.substr (start, position - start);
}

double Parser::readNumber (std::string_view label)
{
    const size_t start = position;
    size_t end = start;
    // Only digits and points are read, with no sign and no exponent, so no negative number is ever
    // read.
    while (end < text.size() && (isDigit (text[end]) || text[end] == '.'))
        ++end;
    // A trailing point is left unread, so x*2. speeds up by 2 and then halves the level.
    if (end > start && text[end - 1] == '.')
        --end;
    if (end == start)
        failAt ("expected a number after " + quoted (label) + ". A number goes straight after it, as in x*2", start);

    const std::string_view run = text.substr (start, end - start);
    double value = 0.0;
    const auto [stop, error] = std::from_chars (run.data(), run.data() + run.size(), value);
    // A second point, as in 1.2.3, makes from_chars stop early, and the run fails as a bad number.
    if (stop != run.data() + run.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        failAt ("bad number " + quoted (run), start);
    // Too large becomes infinity, which each reader's own range check refuses with its own example.
    if (error == std::errc::result_out_of_range)
        value = isTooLarge (run) ? std::numeric_limits<double>::infinity() : 0.0;
    position = end;
    return value;
}

int32_t Parser::readWholeNumber (std::string_view label)
{
    const size_t start = position;
    const double value = readNumber (label);
    // Whole means no fraction: 2.0 passes and 2.5 fails.
    if (value != std::floor (value))
        failAt (quoted (label) + " needs a whole number", start);
    // Out of range becomes the smallest int32, which every range check refuses.
    if (value > static_cast<double> (std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t> (value);
}

} // namespace quillmere
