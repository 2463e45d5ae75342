/*
 * Normalises a token tree in place, children before parents: each token first tidies its child
 * lists one level deeper, then a rest loses its modifier or a bracket is simplified. Lists deeper
 * than notationLimits::maxDepth are left as they are, which bounds the recursion.
 */
#include "mutation/TidyTokens.h"

#include "language/NotationLimits.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenQueries.h"

#include <algorithm>

namespace quillmere
{

namespace
{

void tidyAt (TokenList& list, int depth);

void becomeRest (Token& token)
{
    token = makeWord ("~");
}

void dropSilentAndRepeatedLayers (std::vector<TokenList>& layers)
{
    // Silent layers are dropped only when another layer sounds, so a group whose layers are all
    // silent keeps them.
    const bool somethingSounds =
        std::any_of (layers.begin(), layers.end(), [] (const TokenList& layer) { return ! isAllRests (layer); });
    if (somethingSounds)
        layers.erase (
            std::remove_if (layers.begin(), layers.end(), [] (const TokenList& layer) { return isAllRests (layer); }),
            layers.end());

    // Layers are compared by printed text, keeping the first of each in order; [x, x, ~] drops to
    // one layer and then opens to the plain step x.
    std::vector<std::string> printed;
    std::vector<TokenList> kept;
    for (auto& layer : layers)
    {
        std::string text = printTokens (layer);
        if (std::find (printed.begin(), printed.end(), text) != printed.end())
            continue;
        printed.push_back (std::move (text));
        kept.push_back (std::move (layer));
    }
    layers = std::move (kept);
}

void tidyBrackets (Token& token)
{
    auto& lists = token.children;
    lists.erase (std::remove_if (lists.begin(), lists.end(), [] (const TokenList& l) { return l.empty(); }),
                 lists.end());

    if (token.kind == TokenKind::Group && token.separator == ',' && lists.size() > 1)
        dropSilentAndRepeatedLayers (lists);

    // An empty bracket, or one whose only list is all rests, becomes a plain rest and loses its
    // modifier.
    if (lists.empty() || (lists.size() == 1 && isAllRests (lists.front())))
    {
        becomeRest (token);
        return;
    }
    // A bracket opens only when its single step has no modifier, so [x*2]? stays as it is; the
    // bracket's modifier passes to the opened step.
    if (lists.size() == 1 && lists.front().size() == 1 && lists.front().front().modifier.empty())
    {
        Token inner = std::move (lists.front().front());
        inner.modifier = std::move (token.modifier);
        token = std::move (inner);
    }
}

void tidyToken (Token& token, int depth)
{
    for (auto& child : token.children)
        tidyAt (child, depth + 1);

    if (isRest (token))
        token.modifier.clear();
    else if (token.kind == TokenKind::Group || token.kind == TokenKind::Alternation)
        tidyBrackets (token);
}

void tidyAt (TokenList& list, int depth)
{
    if (depth > notationLimits::maxDepth)
        return;
    for (auto& token : list)
        tidyToken (token, depth);
}

} // namespace

void tidyTokens (TokenList& list)
{
    tidyAt (list, 0);
}

} // namespace quillmere
