/*
 * Decides whether a candidate may replace a piece. Cheap checks on the text and tree run first,
 * then a compile with every word as its own lane, renders against the reference, and last a
 * compile of the whole program. MutateReference measures the original piece once. Every render
 * goes into the reference's shared scratch, so each check overwrites the event lists the previous
 * one left.
 */
#include "mutation/MutateAcceptance.h"

#include "language/Compiler.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include <algorithm>

namespace quillmere
{

namespace
{
constexpr int64_t comparedCycles = 8;

// Renders cycles from 0 up to at most 8 and stops at the first cycle with any event; a period of 0
// or less renders nothing and gives false.
bool soundsEarly (const Pattern& pattern, EventList& events)
{
    const int64_t cycles = std::min (pattern.period(), comparedCycles);
    for (int64_t cycle = 0; cycle < cycles; ++cycle)
    {
        events.clear();
        pattern.render (cycle, events);
        if (events.count > 0)
            return true;
    }
    return false;
}
} // namespace

// Members initialise in declaration order, so averageEvents measures pattern and scratch only
// after both are set.
MutateReference::MutateReference (std::string_view pieceText, Pattern piecePattern, const MutateOptions& mutateOptions,
                                  RenderScratch& renderScratch, ProgramOf pieceProgram)
    : text (pieceText),
      pattern (std::move (piecePattern)),
      scratch (renderScratch),
      startComplexity (complexity (readTokens (pieceText))),
      averageEvents (pattern.averageEvents (scratch.events)),
      profile (mutateOptions, scratch),
      options (mutateOptions),
      programOf (std::move (pieceProgram))
{
}

MutateCheck firstFailedCheck (const TokenList& tidied, const std::string& candidate, const MutateReference& reference)
{
    if (candidate == reference.text)
        return MutateCheck::differs;
    if (candidate.size() > longestCandidate)
        return MutateCheck::length;
    if (nestingDepth (tidied) > deepestNesting)
        return MutateCheck::nesting;
    // Too busy only when the candidate is both over the limit and at least as busy as the piece,
    // so a busier piece may still be simplified: from 20, a candidate of 18 passes.
    if (const int busy = complexity (tidied); busy > busiestCandidate && busy >= reference.startComplexity)
        return MutateCheck::complexity;

    const auto compiled = compile (candidate, wordLanes());
    if (! compiled.ok)
        return MutateCheck::compiles;
    const Pattern& pattern = compiled.pattern;

    auto& scratch = reference.scratch;
    if (! soundsEarly (pattern, scratch.events))
        return MutateCheck::sounds;

    if (const int average = pattern.averageEvents (scratch.events);
        average > crowdedAverage && average >= reference.averageEvents)
        return MutateCheck::density;

    if (! reference.profile.admits (candidate, pattern, reference.options, scratch))
        return MutateCheck::anchor;

    // Compares over the longer of the two periods, at least 1 and at most 8 cycles: periods 3 and
    // 12 give 8.
    const int64_t cycles = std::min (std::max ({ int64_t (1), reference.pattern.period(), pattern.period() }),
                                     comparedCycles);
    if (reference.pattern.sameAs (pattern, cycles, scratch.events, scratch.others))
        return MutateCheck::distinct;

    // The checks above compile every word as a lane of its own; the caller's own words, and the
    // definitions the rest of the program shares with the piece, are only seen here. Last, as
    // it compiles the whole program.
    const std::string program = reference.programOf ? reference.programOf (candidate) : candidate;
    if (! compile (program, reference.options.parseOptions).ok)
        return MutateCheck::plays;

    return MutateCheck::passed;
}

} // namespace quillmere
