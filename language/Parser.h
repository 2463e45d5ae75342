#pragma once

#include "language/Node.h"
#include "language/ParseOptions.h"
#include "language/StructuralNodes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmere
{

// The reader's only way to report an error: thrown, caught by compile.
struct ParseFailure
{
    size_t position = 0;
    std::string message;
};

// A node with what it costs: the queries one render of it makes and the depth of its tree.
struct BuiltNode
{
    NodePtr node;
    int64_t work = 1;
    int32_t depth = 1;
};

// The definitions a text may use, by name, so that a word is looked up in constant time. The
// names are views of the program's own definition lines, which outlive the reading.
using Definitions = std::unordered_map<std::string_view, BuiltNode>;

// Steps read up to a sequence end, with what a node over them would cost.
struct ReadSteps
{
    std::vector<Step> steps;
    bool alternatives = false; // one step is queried per cycle instead of every step
    int64_t workSum = 0;
    int64_t workMax = 0;
    int32_t depth = 0;
    double totalWeight = 0.0;
};

// How a step is placed in its sequence, and where the numbers that did it stand.
struct StepPlacement
{
    int32_t repeat = 1;
    double weight = 1.0;
    size_t costAt = 0;
    size_t weightAt = 0;
};

// Message for a byte that cannot start a step.
std::string unexpectedCharacter (char c);

// Recursive-descent reader of one text (the main pattern or one definition's value).
class Parser
{
public:
    Parser (std::string_view text, const ParseOptions& options, const Definitions& definitions);

    ReadSteps parseSequence (bool alternatives = false);
    void skipBlanks();

    bool atEnd() const noexcept { return position >= text.size(); }
    char current() const noexcept { return atEnd() ? '\0' : text[position]; }

    [[noreturn]] void fail (std::string message) const;
    [[noreturn]] static void failAt (std::string message, size_t at);

    // A sequence node over the steps; fails at `at` when the tree grows too deep.
    static BuiltNode sequenceNode (ReadSteps sequence, size_t at);

    size_t position = 0;

private:
    void parseStep (ReadSteps& sequence);
    BuiltNode parseGroup (size_t opener);
    BuiltNode parseAlternation (size_t opener);
    BuiltNode parseWord (std::string_view word, size_t wordStart);
    void readModifiers (BuiltNode& built, ReadSteps& sequence, size_t stepStart, std::string_view word);
    void readArpeggio (BuiltNode& built, size_t at);
    size_t readEuclid (BuiltNode& built, size_t stepStart, std::string_view word);
    void append (ReadSteps& sequence, const BuiltNode& built, const StepPlacement& placement, size_t stepStart);
    bool numberFollows() const noexcept;

    BuiltNode parseCall (std::string_view word, size_t wordStart);
    BuiltNode parseArgument();
    void expectComma (std::string_view word);
    BuiltNode applyFunctionArgument (std::string_view changeWord, const BuiltNode& argument, size_t at);
    std::string_view readChangeWord (std::string_view word);
    void expectCallClosing (std::string_view word);

    double readNumber (std::string_view label);
    int32_t readWholeNumber (std::string_view label);
    void expectClosing (char closer, const char* opener);
    std::string_view readWordRun();

    void enterNesting (size_t opener);
    void checkWord (std::string_view word, size_t at) const;

    std::string_view text;
    const ParseOptions& options;
    const Definitions& definitions;
    int32_t nesting = 0;
};

// A node over children that cost `work` in all, the deepest `childDepth` deep; fails at `at`
// when it passes a limit.
BuiltNode combineNode (NodePtr node, int64_t work, int32_t childDepth, size_t at);

// A node that queries its one child once.
BuiltNode wrapNode (NodePtr node, const BuiltNode& child, size_t at);

} // namespace quillmere
