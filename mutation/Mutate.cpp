#include "mutation/Mutate.h"

#include "language/Compiler.h"
#include "language/Outline.h"
#include "mutation/MutatePiece.h"
#include "mutation/MutateProgram.h"
#include "mutation/MutateSeeds.h"

#include <algorithm>

namespace quillmere
{

namespace
{
constexpr int noPitch = -100000;

// A name the program defines plays its definition, so it is never a note to move, and no
// note may move onto it.
MutateOptions withDefinedNames (const MutateOptions& options, const std::vector<DefinitionLine>& definitions)
{
    if (definitions.empty())
        return options;

    std::vector<std::string> names;
    for (const auto& line : definitions)
        names.push_back (line.name);
    const auto isDefined = [names] (std::string_view word)
    { return std::find (names.begin(), names.end(), word) != names.end(); };

    MutateOptions defined = options;
    if (options.degreeOf)
        defined.degreeOf = [isDefined, degreeOf = options.degreeOf] (std::string_view word)
        { return isDefined (word) ? noPitch : degreeOf (word); };
    if (options.moveWord)
        defined.moveWord = [isDefined, moveWord = options.moveWord] (std::string_view word, int steps)
        {
            auto moved = moveWord (word, steps);
            return isDefined (moved) ? std::string() : moved;
        };
    return defined;
}

// The anchor's piece that matches `piece`: the main pattern, or the definition of the same name.
std::string matchingAnchor (const std::vector<ProgramPiece>& anchorPieces, const ProgramPiece& piece)
{
    for (const auto& candidate : anchorPieces)
        if (candidate.isMain == piece.isMain && (piece.isMain || candidate.name == piece.name))
            return candidate.text;
    return {};
}
} // namespace

std::string mutate (std::string_view program, uint32_t seed, int intent, const MutateOptions& options)
{
    // Only a program that plays is changed, and only into one that plays too.
    if (! compile (program, options.parseOptions).ok)
        return std::string (program);

    const Outline outline = scanLines (program);
    const bool onePiece = outline.comments.empty() && outline.definitions.empty();
    if (onePiece && program.find ('\n') == std::string_view::npos)
        return mutatePiece (program, seed, intent, options, {});

    const SplitProgram split = splitProgram (program);
    const auto inMain = [&program, &split] (std::string_view pattern) { return withMainPattern (program, split, pattern); };
    if (onePiece)
    {
        // Several lines of pattern: mutated as one, the steps then go back onto their lines.
        const std::string mutated = mutatePiece (split.body, seed, intent, options, inMain);
        return mutated == split.body ? std::string (program) : inMain (mutated);
    }

    const auto pieces = mutablePieces (program, options.protectedNames);
    if (pieces.empty())
        return std::string (program);

    std::vector<ProgramPiece> anchorPieces;
    if (! options.anchor.empty())
        anchorPieces = mutablePieces (options.anchor, options.protectedNames);

    MutateOptions pieceOptions = withDefinedNames (options, outline.definitions);
    const size_t first = firstPieceIndex (seed, pieces.size());

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& piece = pieces[(first + i) % pieces.size()];
        pieceOptions.anchor = matchingAnchor (anchorPieces, piece);

        const auto inProgram = [&program, &inMain, &piece] (std::string_view text)
        {
            if (piece.isMain)
                return inMain (text);
            std::string result (program);
            result.replace (piece.start, piece.end - piece.start, text);
            return result;
        };
        const std::string mutated = mutatePiece (piece.text, seed, intent, pieceOptions, inProgram);
        if (mutated != piece.text)
            return inProgram (mutated);
    }
    return std::string (program);
}

} // namespace quillmere
