/*
 * Picks the candidate a mistyped word most likely meant, preferring the longest candidate the word
 * begins with and otherwise the closest spelling of similar length, and writes the function words
 * out as a prose list.
 */
#include "language/Suggestions.h"

#include "language/FunctionWords.h"

#include <algorithm>

namespace quillmere
{

namespace
{

// Levenshtein distance kept in a single row: before row[j] is overwritten, `diagonal` holds the
// previous row's value at j-1, so substitution cost comes from the old row. Example: "kick"
// against "kik" gives 1.
size_t editDistance (std::string_view a, std::string_view b)
{
    std::vector<size_t> row (b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const size_t above = row[j];
            row[j] = std::min ({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

size_t lengthGap (size_t a, size_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

std::string didYouMean (std::string_view word, const std::vector<std::string>& candidates)
{
    if (word.empty())
        return {};

    const std::string* prefix = nullptr;
    // The longest candidate of two or more characters that is a strict prefix of the word wins
    // outright: "bdx" with candidate "bd" returns "bd" without measuring any distance.
    for (const auto& candidate : candidates)
        if (candidate.size() >= 2 && candidate.size() < word.size() && word.substr (0, candidate.size()) == candidate
            && (prefix == nullptr || candidate.size() > prefix->size()))
            prefix = &candidate;
    if (prefix != nullptr)
        return *prefix;

    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const auto& candidate : candidates)
    {
        if (lengthGap (candidate.size(), word.size()) > 2)
            continue;
        const size_t distance = editDistance (word, candidate);
        // The distance must stay under 3 and under both lengths, so a two-letter word is allowed
        // only one edit; on a tie the earlier candidate stays.
        if (distance < 3 && distance < candidate.size() && distance < word.size()
            && (best == nullptr || distance < bestDistance))
        {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best != nullptr ? *best : std::string();
}

std::string functionWordList()
{
    const auto& words = functionWords();
    std::string list;
    for (size_t i = 0; i < words.size(); ++i)
    {
        if (i > 0)
            list += i + 1 == words.size() ? " and " : ", ";
        list += words[i];
    }
    return list;
}

} // namespace quillmere
