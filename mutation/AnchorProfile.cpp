/*
 * Builds a profile from an anchor text once, then tests candidate texts and their patterns against
 * it. The constructor reads the anchor's body for its unpitched words, call heads and scale
 * degrees and, only when it compiles, renders it for density, downbeats, longest gap and sounding
 * cycles. admits returns false at the first measure a candidate falls outside. Both read text
 * through readWithoutComments so commented-out words never count.
 */
#include "mutation/AnchorProfile.h"

#include "language/Compiler.h"
#include "language/Outline.h"
#include "mutation/MutateProgram.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include <algorithm>

namespace quillmere
{

namespace
{
constexpr int noPitch = -100000;

// The text with every comment turned into blanks, so the token reader never sees one.
TokenList readWithoutComments (std::string_view text)
{
    const auto comments = scanLines (text).comments;
    if (comments.empty())
        return readTokens (text);

    // Comments are blanked rather than removed so every other character keeps its offset, and line
    // breaks stay so the line count is unchanged.
    std::string blanked (text);
    for (const auto& comment : comments)
        for (size_t i = comment.start; i < comment.end; ++i)
            if (blanked[i] != '\n')
                blanked[i] = ' ';
    return readTokens (blanked);
}

bool contains (const std::vector<std::string>& words, const std::string& word)
{
    return std::find (words.begin(), words.end(), word) != words.end();
}

int signOf (int value)
{
    return (value > 0) - (value < 0);
}
} // namespace

std::vector<std::string> wordsOf (std::string_view text)
{
    return collectWords (readWithoutComments (text));
}

std::vector<int> degreesOf (std::string_view text, const MutateOptions& options)
{
    std::vector<int> degrees;
    if (! options.degreeOf)
        return degrees;

    auto tokens = readWithoutComments (text);
    for (const Token* word : collectPitched (tokens, options))
        degrees.push_back (options.degreeOf (word->word));
    return degrees;
}

double contourAgreement (const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() < 3 || b.size() < 3)
        return 1.0;

    // Samples d steps from each outline at matching fractions: five degrees against three give d =
    // 2, comparing a[0]→a[2] with b[0]→b[1] and a[2]→a[4] with b[1]→b[2]; two agreements score 1,
    // one scores 0.
    const size_t d = std::min (a.size(), b.size()) - 1;
    size_t agreements = 0;
    for (size_t j = 0; j + 1 <= d; ++j)
    {
        const size_t i0 = (a.size() - 1) * j / d;
        const size_t i1 = (a.size() - 1) * (j + 1) / d;
        const size_t k0 = (b.size() - 1) * j / d;
        const size_t k1 = (b.size() - 1) * (j + 1) / d;
        if (signOf (a[i1] - a[i0]) == signOf (b[k1] - b[k0]))
            ++agreements;
    }
    return 2.0 * (double (agreements) / double (d)) - 1.0;
}

AnchorProfile::AnchorProfile (const MutateOptions& options, RenderScratch& scratch)
{
    if (options.anchor.empty())
        return;

    hasAnchor = true;
    const std::string body = splitProgram (options.anchor).body;
    const TokenList tokens = readTokens (body);

    steady = ! hasChoiceGroup (tokens);

    for (auto& word : collectWords (tokens))
        if (! (options.degreeOf && options.degreeOf (word) != noPitch) && ! contains (fixedWords, word))
            fixedWords.push_back (std::move (word));

    // An anchor that does not compile still keeps its words, calls and degrees.
    if (const auto compiled = compile (body, wordLanes()); compiled.ok)
    {
        averageEvents = compiled.pattern.averageEvents (scratch.events);
        // The gap bound never falls below 0.5.
        longestGap = std::max (largestGap (compiled.pattern, scratch.events), 0.5);
        downbeats = downbeatCycles (compiled.pattern, scratch.events);
        sounding = soundingCycles (compiled.pattern, scratch.events);
    }

    callHeads = quillmere::callHeads (tokens);

    degrees = degreesOf (body, options);
    if (! degrees.empty())
    {
        const auto [low, high] = std::minmax_element (degrees.begin(), degrees.end());
        lowDegree = *low;
        highDegree = *high;
        // Reach is the anchor's own range held between 3 and 7: degrees 0 to 2 give reach 3,
        // admitting candidate degrees from -3 to 5.
        reach = std::clamp (highDegree - lowDegree, 3, 7);
    }
}

bool AnchorProfile::admits (std::string_view candidateText, const Pattern& candidate, const MutateOptions& options,
                            RenderScratch& scratch) const
{
    if (! hasAnchor)
        return true;

    const auto words = wordsOf (candidateText);
    // Every required word must appear at least once; repeats and extra words in the candidate are
    // allowed.
    for (const auto& word : fixedWords)
        if (! contains (words, word))
            return false;

    if (! callHeads.empty())
    {
        const auto heads = quillmere::callHeads (readWithoutComments (candidateText));
        for (const auto& head : callHeads)
            if (! contains (heads, head))
                return false;
    }

    if (averageEvents > 0)
    {
        const int average = candidate.averageEvents (scratch.events);
        // Density must stay within a factor of two: an anchor average of 8 admits 4 to 16.
        if (average * 2 < averageEvents || averageEvents * 2 < average)
            return false;
    }

    const auto candidateSounding = soundingCycles (candidate, scratch.events);
    // Each measured cycle where the anchor sounds must sound in the candidate too; silent anchor
    // cycles impose nothing.
    for (size_t k = 0; k < sounding.size(); ++k)
        if (sounding[k] && ! candidateSounding[k])
            return false;

    // Only a steady anchor sets a floor on downbeats and a ceiling on the longest gap, with 1e-9
    // allowed for rounding.
    if (steady
        && (downbeatCycles (candidate, scratch.events) < downbeats
            || largestGap (candidate, scratch.events) > longestGap + 1e-9))
        return false;

    if (degrees.empty())
        return true;

    const auto candidateDegrees = degreesOf (candidateText, options);
    for (const int degree : candidateDegrees)
        if (degree < lowDegree - reach || degree > highDegree + reach)
            return false;

    // A score of at least 0.2 means at least 60 percent of the sampled steps move the same way.
    return contourAgreement (degrees, candidateDegrees) >= 0.2;
}

} // namespace quillmere
