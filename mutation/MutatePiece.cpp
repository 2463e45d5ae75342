#include "mutation/MutatePiece.h"

#include "language/Compiler.h"
#include "mutation/MelodicOps.h"
#include "mutation/MutateAcceptance.h"
#include "mutation/MutateIntent.h"
#include "mutation/MutateSeeds.h"
#include "mutation/MutationRng.h"
#include "mutation/RhythmicOps.h"
#include "mutation/TidyTokens.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

namespace quillmere
{

namespace
{
constexpr int attemptCount = 48;
constexpr int surpriseMe = 0;
constexpr const char* emptyPatternStart = "x ~ x x";

// How many passes an attempt makes: "Surprise me" sometimes changes two things at once.
int passCount (int intent, MutationRng& rng)
{
    if (intent != surpriseMe)
        return 1;
    return rng.next() % 3 == 0 ? 2 : 1;
}

// The kind a pass applies: the intent itself, except that "Surprise me" on a piece with notes
// picks a note kind half the time.
int passKind (int intent, bool hasPitched, MutationRng& rng)
{
    if (intent != surpriseMe)
        return intent;
    if (hasPitched && rng.next() % 2 == 1)
        return int (rng.next() & 7) | 8;
    return surpriseMe;
}

// One attempt's passes over a fresh tree; true when some pass reports a change. The draws
// come in a fixed order: kind, then for a rhythm pass the step, the operation and its own.
bool applyPasses (int intent, bool hasPitched, TokenList& tree, MutationRng& rng,
                  const std::vector<std::string>& words, const MutateOptions& options)
{
    bool changed = false;
    const int passes = passCount (intent, rng);
    for (int pass = 0; pass < passes; ++pass)
    {
        const int kind = passKind (intent, hasPitched, rng);
        if (isMelodicIntent (kind))
        {
            changed |= applyMelodicOp (kind, tree, rng, options);
            continue;
        }

        const auto steps = collectSteps (tree);
        if (steps.empty())
            break;
        const int busy = complexity (tree);
        const auto& step = steps[rng.below (steps.size())];
        const auto op = chooseRhythmicOp (rng, busy, kind);
        changed |= applyRhythmicOp (op, step, rng, words);
    }
    return changed;
}
} // namespace

std::string mutatePiece (std::string_view text, uint32_t seed, int intent, const MutateOptions& options,
                         RenderScratch& scratch, const ProgramOf& programOf)
{
    MutationRng rng (patternSeedState (seed));

    auto compiled = compile (text, wordLanes());
    if (! compiled.ok)
        return std::string (text);
    if (compiled.pattern.isEmpty())
        return emptyPatternStart;
    if (intent < 0 || intent >= intentCount)
        return std::string (text);

    auto start = readTokens (text);
    const bool hasPitched = options.degreeOf && ! collectPitched (start, options).empty();
    if (isMelodicIntent (intent) && ! (hasPitched && options.moveWord))
        return std::string (text);

    const MutateReference reference (text, std::move (compiled.pattern), options, scratch, programOf);

    for (int attempt = 0; attempt < attemptCount; ++attempt)
    {
        auto tree = readTokens (text);
        const auto words = collectWords (tree);
        if (collectSteps (tree).empty())
            return emptyPatternStart;

        if (! applyPasses (intent, hasPitched, tree, rng, words, options))
            continue;

        tidyTokens (tree);
        std::string candidate = printTokens (tree);
        if (firstFailedCheck (tree, candidate, reference) == MutateCheck::passed)
            return candidate;
    }
    return std::string (text);
}

} // namespace quillmere
