#include "language/FunctionWords.h"
#include "language/Suggestions.h"

#include <gtest/gtest.h>

namespace quillmere
{
namespace
{

TEST (DidYouMean, SuggestsTheNearestFunctionWord)
{
    const struct
    {
        const char* word;
        const char* suggestion;
    } cases[] = {
        { "revv", "rev" },          // a function word is a prefix of it
        { "chunky", "chunk" },
        { "evrey", "every" },       // two edits away
        { "Rev", "rev" },
        { "transpos", "transpose" },
        { "x", "" },                // no candidate is shorter, no distance is below 1
        { "r", "" },
        { "", "" },
        { "banana", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (didYouMean (c.word, functionWords()), c.suggestion) << c.word;
}

TEST (DidYouMean, PrefersTheLongestPrefixThenTheFirstOnATie)
{
    const std::vector<std::string> candidates { "ab", "abc", "abd", "xyz" };
    EXPECT_EQ (didYouMean ("abcde", candidates), "abc");
    EXPECT_EQ (didYouMean ("abx", candidates), "ab");
    EXPECT_EQ (didYouMean ("abe", { "abc", "abd" }), "abc");
    EXPECT_EQ (didYouMean ("a", { "b" }), "");   // a distance of 1 is not below the length
}

TEST (FunctionWordList, ReadsAsProse)
{
    EXPECT_EQ (functionWordList(),
               "rev, off, every, transpose, invert, iter, ply, chunk, palindrome, channel, cc, ramp, swing and accel");
}

} // namespace
} // namespace quillmere
