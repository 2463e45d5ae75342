#include "mutation/MutateAcceptance.h"

#include "language/Compiler.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{

MutateCheck check (const char* reference, const std::string& candidate, const char* anchor = "")
{
    MutateOptions options;
    options.anchor = anchor;
    const auto compiled = compile (reference, wordLanes());
    EXPECT_TRUE (compiled.ok) << reference;
    static RenderScratch scratch;
    const MutateReference piece (reference, compiled.pattern, options, scratch);
    return firstFailedCheck (readTokens (candidate), candidate, piece);
}

const std::string longText = std::string (31, 'a') + " ~ " + std::string (30, 'b') + " ~ " + std::string (30, 'c');

} // namespace

// Each candidate fails one check only (a copy of the piece also plays the same), so the check
// reported is the first one that refuses it.
TEST (MutateAcceptance, ChecksRunInOrderAndTheFirstThatFailsIsReported)
{
    const struct
    {
        const char* reference;
        std::string candidate;
        const char* anchor;
        MutateCheck failed;
    } cases[] = {
        { "bd ~ sn ~", "bd ~ sn ~", "", MutateCheck::differs },
        { "bd ~ sn ~", longText, "", MutateCheck::length },
        { "bd ~ sn ~", longText.substr (1), "", MutateCheck::passed },
        { "bd ~ sn ~", "[[[x x]]]", "", MutateCheck::nesting },
        { "bd ~ sn ~", "[[x x]]", "", MutateCheck::passed },
        { "bd ~ sn ~", "x x x x x x x x x x x x x x x x x", "", MutateCheck::complexity },
        { "bd ~ sn ~", "x x x x x x x x x x x x x x x x", "", MutateCheck::passed },
        // Busier than allowed, but calmer than the piece was.
        { "x x x x x x x x x x x x x x x x x x", "x x x x x x x x x x x x x x x x x", "", MutateCheck::passed },
        { "bd ~ sn ~", "bd ~ sn*0 ~", "", MutateCheck::compiles },
        { "bd ~ sn ~", "~ ~ ~ ~", "", MutateCheck::sounds },
        { "bd ~ sn ~", "<~ ~ ~ ~ ~ ~ ~ ~ bd>", "", MutateCheck::sounds },
        { "bd ~ sn ~", "x*25", "", MutateCheck::density },
        { "x*30", "x*25", "", MutateCheck::passed },
        { "bd ~ sn ~", "bd ~ bd ~", "bd ~ sn ~", MutateCheck::anchor },
        { "bd ~ sn ~", "bd ~ sn sn", "bd ~ sn ~", MutateCheck::passed },
        { "bd ~ sn ~", "[bd] ~ sn ~", "", MutateCheck::distinct },
        { "<bd sn>", "<bd sn bd sn>", "", MutateCheck::distinct },
        { "<bd sn>", "<bd sn sn bd>", "", MutateCheck::passed },
    };
    for (const auto& c : cases)
        EXPECT_EQ (check (c.reference, c.candidate, c.anchor), c.failed) << c.reference << " -> " << c.candidate;
}

// The last check compiles the whole program the candidate makes with the caller's own options,
// which see what word lanes cannot: the caller's words, and what the rest of the program adds.
TEST (MutateAcceptance, TheProgramACandidateMakesCompilesAsTheCallerCompilesIt)
{
    const auto compiled = compile ("bd ~ sn ~", wordLanes());
    ASSERT_TRUE (compiled.ok);

    MutateOptions knowsTwoWords;
    knowsTwoWords.parseOptions.checkWord = [] (std::string_view word)
    { return word == "bd" || word == "sn" ? std::string() : "'" + std::string (word) + "' is not a word"; };
    RenderScratch scratch;
    const MutateReference alone ("bd ~ sn ~", compiled.pattern, knowsTwoWords, scratch);
    EXPECT_EQ (firstFailedCheck (readTokens ("bd ~ cp ~"), "bd ~ cp ~", alone), MutateCheck::plays);
    EXPECT_EQ (firstFailedCheck (readTokens ("bd ~ sn sn"), "bd ~ sn sn", alone), MutateCheck::passed);

    // Sixteen of this bd are more steps than a cycle may play.
    const MutateOptions plain;
    const MutateReference inProgram ("bd ~ sn ~", compiled.pattern, plain, scratch,
                                     [] (std::string_view piece) { return "bd = x*1024\n" + std::string (piece); });
    EXPECT_EQ (firstFailedCheck (readTokens ("bd*16 ~ sn ~"), "bd*16 ~ sn ~", inProgram), MutateCheck::plays);
    EXPECT_EQ (firstFailedCheck (readTokens ("bd*2 ~ sn ~"), "bd*2 ~ sn ~", inProgram), MutateCheck::passed);
}
