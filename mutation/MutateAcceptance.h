#pragma once

#include "language/Pattern.h"
#include "mutation/AnchorProfile.h"
#include "mutation/MutateOptions.h"
#include "mutation/Token.h"

#include <functional>
#include <string>
#include <string_view>

namespace quillmere
{

// The checks a candidate passes before it replaces a piece, in the order they run;
// each value but `passed` names the first check that refused it.
enum class MutateCheck
{
    passed,
    differs,    // the text changed
    length,     // at most 96 bytes
    nesting,    // brackets at most two deep
    complexity, // not busier than 16, unless less busy than the piece was
    compiles,
    sounds,   // some early cycle has events
    density,  // not crowded beyond 24 events a cycle and beyond the piece
    anchor,   // akin to the anchor
    distinct, // plays differently from the piece
    plays,    // the program it makes compiles as the caller compiles it
};

// The whole program that a new text of a piece makes; empty when the piece is the program.
using ProgramOf = std::function<std::string (std::string_view pieceText)>;

// The piece being mutated, measured once for all its candidates.
struct MutateReference
{
    MutateReference (std::string_view text, Pattern pattern, const MutateOptions& options, RenderScratch& scratch,
                     ProgramOf programOf = {});

    std::string_view text;
    Pattern pattern;
    RenderScratch& scratch; // what the checks render into
    int startComplexity = 0;
    int averageEvents = 0;
    AnchorProfile profile;
    const MutateOptions& options;
    ProgramOf programOf;
};

constexpr size_t longestCandidate = 96;
constexpr int deepestNesting = 2;
constexpr int busiestCandidate = 16;
constexpr int crowdedAverage = 24;

// `candidate` is the printed text of the tidied tree `tidied`.
MutateCheck firstFailedCheck (const TokenList& tidied, const std::string& candidate, const MutateReference& reference);

} // namespace quillmere
