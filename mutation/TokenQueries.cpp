/*
 * Answers questions about a read token tree by walking it depth first in reading order: walk hands
 * each token to a query's lambda before descending into that token's child lists, and the lambda
 * gathers into a local result. Lists nested past the notation depth limit are skipped with
 * everything under them. Queries taking a non-const list return pointers or StepRefs into that
 * list.
 */
#include "mutation/TokenQueries.h"

#include "language/NotationLimits.h"

#include <algorithm>

namespace quillmere
{

namespace
{

// Value that marks a word degreeOf gives no degree; such hits are left out.
constexpr int noPitch = -100000;

// Every walk stops below the compiler's nesting limit, so no tree can exhaust the stack.
bool tooDeep (int depth) noexcept
{
    return depth > notationLimits::maxDepth;
}

// Each token is visited before its child lists, so results come out in reading order; Visit is
// taken by reference so state the lambda captures accumulates across the whole walk.
template <typename List, typename Visit> void walk (List& list, int depth, Visit& visit)
{
    if (tooDeep (depth))
        return;
    for (size_t i = 0; i < list.size(); ++i)
    {
        visit (list, i, depth);
        for (auto& child : list[i].children)
            walk (child, depth + 1, visit);
    }
}

// Word tokens must be rests or holds; any other token passes only when every child list passes, so
// one without children passes. A list past the depth limit answers false.
bool allRestsAt (const TokenList& list, int depth)
{
    if (tooDeep (depth))
        return false;
    return std::all_of (list.begin(), list.end(),
                        [depth] (const Token& token)
                        {
                            if (token.kind == TokenKind::Word)
                                return isRest (token) || isHold (token);
                            return std::all_of (token.children.begin(), token.children.end(),
                                                [depth] (const TokenList& child)
                                                { return allRestsAt (child, depth + 1); });
                        });
}

} // namespace

bool isAllRests (const TokenList& list)
{
    return allRestsAt (list, 0);
}

std::vector<StepRef> collectSteps (TokenList& list)
{
    std::vector<StepRef> steps;
    // Groups and alternations are recorded as steps too; a call is skipped, but its argument list
    // is still walked.
    auto visit = [&steps] (TokenList& l, size_t i, int depth)
    {
        if (l[i].kind != TokenKind::Call)
            steps.push_back ({&l, i, depth});
    };
    walk (list, 0, visit);
    return steps;
}

std::vector<Token*> collectPitched (TokenList& list, const MutateOptions& options)
{
    std::vector<Token*> pitched;
    if (! options.degreeOf)
        return pitched;
    auto visit = [&pitched, &options] (TokenList& l, size_t i, int)
    {
        if (isHit (l[i]) && options.degreeOf (l[i].word) != noPitch)
            pitched.push_back (&l[i]);
    };
    walk (list, 0, visit);
    return pitched;
}

std::vector<std::string> collectWords (const TokenList& list)
{
    std::vector<std::string> words;
    auto visit = [&words] (const TokenList& l, size_t i, int)
    {
        if (isHit (l[i]))
            words.push_back (l[i].word);
    };
    walk (list, 0, visit);
    return words;
}

std::vector<std::string> callHeads (const TokenList& list)
{
    std::vector<std::string> heads;
    auto visit = [&heads] (const TokenList& l, size_t i, int)
    {
        // The linear search keeps only the first appearance of each head.
        if (l[i].kind == TokenKind::Call && std::find (heads.begin(), heads.end(), l[i].word) == heads.end())
            heads.push_back (l[i].word);
    };
    walk (list, 0, visit);
    return heads;
}

bool hasChoiceGroup (const TokenList& list)
{
    bool found = false;
    auto visit = [&found] (const TokenList& l, size_t i, int)
    {
        const Token& token = l[i];
        // Only a group read with '|' as its separator and holding at least two lists counts; the
        // walk still runs to the end after a match.
        found = found || (token.kind == TokenKind::Group && token.separator == '|' && token.children.size() > 1);
    };
    walk (list, 0, visit);
    return found;
}

int nestingDepth (const TokenList& list)
{
    int deepest = 0;
    auto visit = [&deepest] (const TokenList& l, size_t i, int depth)
    {
        // A token with children at depth d makes the tree d + 1 deep: a single group at the top
        // gives 1.
        if (! l[i].children.empty())
            deepest = std::max (deepest, depth + 1);
    };
    walk (list, 0, visit);
    return deepest;
}

int complexity (const TokenList& list, int depth)
{
    int sum = 0;
    auto visit = [&sum] (const TokenList& l, size_t i, int at)
    {
        const Token& token = l[i];
        // Each sounding token adds 1, its depth, and 1 more with a modifier: two sounding words at
        // depth 0, one with a modifier, weigh 1 + 2 = 3.
        if (! isRest (token) && ! isHold (token))
            sum += 1 + at + (token.modifier.empty() ? 0 : 1);
    };
    walk (list, depth, visit);
    return sum;
}

} // namespace quillmere
