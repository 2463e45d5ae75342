#include "mutation/Mutate.h"

#include "language/Compiler.h"
#include "language/Outline.h"
#include "mutation/MutatePiece.h"
#include "mutation/MutateProgram.h"
#include "mutation/MutateSeeds.h"

#include <functional>
#include <memory>
#include <set>
#include <unordered_map>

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

    // Shared, so that a long program's names are copied once, and looked up by view.
    using Names = std::set<std::string, std::less<>>;
    auto names = std::make_shared<Names>();
    for (const auto& line : definitions)
        names->insert (line.name);
    const auto isDefined = [shared = std::shared_ptr<const Names> (std::move (names))] (std::string_view word)
    { return shared->count (word) > 0; };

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

// The anchor's pieces by what they are: the main pattern, or a definition of that name (the
// first, when a broken anchor defines it twice).
class AnchorPieces
{
public:
    AnchorPieces (std::string_view anchor, const std::vector<std::string>& protectedNames)
    {
        if (anchor.empty())
            return;
        for (auto& piece : mutablePieces (anchor, protectedNames))
        {
            if (piece.isMain)
                main = std::move (piece.text);
            else
                definitions.emplace (std::move (piece.name), std::move (piece.text));
        }
    }

    // The text `piece` must stay akin to; empty when the anchor has no such piece.
    const std::string& matching (const ProgramPiece& piece) const
    {
        if (piece.isMain)
            return main;
        const auto found = definitions.find (piece.name);
        return found != definitions.end() ? found->second : none;
    }

private:
    std::string main;
    std::unordered_map<std::string, std::string> definitions;
    std::string none;
};
} // namespace

std::string mutate (std::string_view program, uint32_t seed, int intent, const MutateOptions& options)
{
    // Only a program that plays is changed, and only into one that plays too.
    if (! compile (program, options.parseOptions).ok)
        return std::string (program);

    RenderScratch scratch;
    const Outline outline = scanLines (program);
    const bool onePiece = outline.comments.empty() && outline.definitions.empty();
    if (onePiece && program.find ('\n') == std::string_view::npos)
        return mutatePiece (program, seed, intent, options, scratch, {});

    const SplitProgram split = splitProgram (program);
    const auto inMain = [&program, &split] (std::string_view pattern) { return withMainPattern (program, split, pattern); };
    if (onePiece)
    {
        // Several lines of pattern: mutated as one, the steps then go back onto their lines.
        const std::string mutated = mutatePiece (split.body, seed, intent, options, scratch, inMain);
        return mutated == split.body ? std::string (program) : inMain (mutated);
    }

    const auto pieces = mutablePieces (program, options.protectedNames);
    if (pieces.empty())
        return std::string (program);

    const AnchorPieces anchorPieces (options.anchor, options.protectedNames);
    MutateOptions pieceOptions = withDefinedNames (options, outline.definitions);
    const size_t first = firstPieceIndex (seed, pieces.size());

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& piece = pieces[(first + i) % pieces.size()];
        pieceOptions.anchor = anchorPieces.matching (piece);

        const auto inProgram = [&program, &inMain, &piece] (std::string_view text)
        {
            if (piece.isMain)
                return inMain (text);
            std::string result (program);
            result.replace (piece.start, piece.end - piece.start, text);
            return result;
        };
        const std::string mutated = mutatePiece (piece.text, seed, intent, pieceOptions, scratch, inProgram);
        if (mutated != piece.text)
            return inProgram (mutated);
    }
    return std::string (program);
}

} // namespace quillmere
