/*
 * Checks the fixed table of function words: their list and order, the kind number each exact word
 * maps to, each word's description and its rows of signature help.
 */
#include "language/FunctionWords.h"

#include <gtest/gtest.h>

using namespace quillmere;

TEST (FunctionWords, FourteenWordsInTheirFixedOrder)
{
    const std::vector<std::string> expected { "rev", "off", "every", "transpose", "invert", "iter", "ply",
                                              "chunk", "palindrome", "channel", "cc", "ramp", "swing", "accel" };
    EXPECT_EQ (functionWords(), expected);
}

TEST (FunctionWords, KindsAreExactCaseSensitiveMatches)
{
    // Matching is exact and case sensitive, so Rev, re and reverse are not words and give kind 0.
    const std::pair<const char*, int> cases[] = {
        { "rev", 1 }, { "invert", 1 }, { "palindrome", 1 }, { "iter", 2 }, { "transpose", 2 }, { "ply", 2 },
        { "channel", 2 }, { "swing", 2 }, { "accel", 2 }, { "cc", 2 }, { "ramp", 3 }, { "every", 3 },
        { "chunk", 3 }, { "off", 3 }, { "Rev", 0 }, { "reverse", 0 }, { "", 0 }, { "re", 0 },
    };

    for (const auto& [word, kind] : cases)
        EXPECT_EQ (functionWordKind (word), kind) << word;
}

TEST (FunctionWords, DescriptionsAndSignatureHelp)
{
    EXPECT_STREQ (describeFunctionWord ("ply"), "every hit becomes several, inside its own step");
    // An unknown word yields an empty description and no signature rows.
    EXPECT_STREQ (describeFunctionWord ("plys"), "");
    EXPECT_TRUE (signatureHelp ("plys").empty());

    const auto& off = signatureHelp ("off");
    // off takes three arguments, and the second of them is optional.
    ASSERT_EQ (off.size(), 3u);
    EXPECT_STREQ (off[1].name, "change");
    EXPECT_TRUE (off[1].optional);
    EXPECT_FALSE (off[0].optional);

    for (const char* word : { "rev", "invert", "palindrome" })
    {
        const auto& rows = signatureHelp (word);
        ASSERT_EQ (rows.size(), 1u) << word;
        EXPECT_STREQ (rows[0].name, "pattern");
        EXPECT_STREQ (rows[0].text, "the notes to change");
    }

    // Across every word, the only optional argument is the change argument of off.
    for (const auto& word : functionWords())
        for (const auto& row : signatureHelp (word))
            EXPECT_EQ (row.optional, word == "off" && std::string (row.name) == "change") << word;
}
