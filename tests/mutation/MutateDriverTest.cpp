#include "mutation/Mutate.h"

#include "DegreeNumbers.h"
#include "language/Compiler.h"
#include "MutationCases.h"
#include "mutation/MutateIntent.h"
#include "mutation/MutateSeeds.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{
MutateOptions plain()
{
    MutateOptions options;
    options.protectedNames = { "chords" };
    return options;
}

// Compiles as the vocabulary does in one respect: a chord suffix needs a note before its quote.
MutateOptions refusingBareChords (MutateOptions options)
{
    options.parseOptions.checkWord = [] (std::string_view word)
    { return ! word.empty() && word.front() == '\'' ? std::string ("needs a note before its quote") : std::string(); };
    return options;
}
} // namespace

TEST (MutateDriver, IntentsHaveTheirNamesAndFamilies)
{
    EXPECT_STREQ (intentName (0), "Surprise me");
    EXPECT_STREQ (intentName (7), "Shuffle");
    EXPECT_STREQ (intentName (8), "Transpose");
    EXPECT_STREQ (intentName (15), "Harmonise");
    EXPECT_STREQ (intentName (16), "");
    EXPECT_STREQ (intentName (-1), "");
    EXPECT_FALSE (isMelodicIntent (7));
    EXPECT_TRUE (isMelodicIntent (8));
}

TEST (MutateDriver, SeedsMixIntoTheGeneratorAndThePieceChoice)
{
    EXPECT_EQ (patternSeedState (0), 0x9e3779b97f4a7c14ull);
    EXPECT_EQ (patternSeedState (0xffffffffu), 0x9e3779b97f4a7c15ull ^ 0x100000000ull);
    // ((seed ^ 0x5bf03635) + 1) ^ 0x9e3779b97f4a7c15, one step, upper half mod the count.
    const struct
    {
        uint32_t seed;
        size_t count;
        size_t first;
    } cases[] = { { 0, 2, 1 }, { 2, 2, 0 }, { 3, 2, 1 }, { 0, 3, 0 }, { 5, 1, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (firstPieceIndex (c.seed, c.count), c.first) << c.seed;
}

// Results worked out by hand from the generator's draws, in the order the driver makes them.
TEST (MutateDriver, SeedsGiveExactResults)
{
    expectMutations (
        {
            // Shuffle: step below(3), then Swap or Rotate by unit() x 8, then Rotate's bit.
            { "a b c", 0, 7, "b a c" },
            { "a b c", 3, 7, "a c b" },
            { "a b c", 7, 7, "c a b" },
            { "a b c", 11, 7, "b c a" },
            // Push on the third step: Delay (unit() x 10 below 6).
            { "bd ~ sn ~", 0, 1, "bd ~ [~ sn] ~" },
            // Surprise me: two passes; Roll does not fit the last rest, then Fill takes sn from the left.
            { "bd ~ sn ~", 0, 0, "bd ~ sn [~ sn sn]" },
            // A definition and the main pattern: seed 0 tries the main pattern first, seed 2 the definition.
            { "// groove\nriff = c3 e3 g3\nchords = c3'maj\nbd riff sn riff", 0, 7,
              "// groove\nriff = c3 e3 g3\nchords = c3'maj\nbd riff riff sn" },
            { "// groove\nriff = c3 e3 g3\nchords = c3'maj\nbd riff sn riff", 2, 7,
              "// groove\nriff = e3 c3 g3\nchords = c3'maj\nbd riff sn riff" },
            // The new value replaces exactly the old value's bytes, blanks before the comment included.
            { "a = x y z  // c", 0, 7, "a = y x z// c" },
        },
        plain());
}

TEST (MutateDriver, NoteIntentsMoveDegreesByTheirDraws)
{
    expectMutations (
        {
            { "0 ~ 2 4", 5, 10, "4 ~ 2 0" }, // Retrograde draws nothing
            { "0 2 4", 9, 9, "4 2 0" },      // Invert draws nothing
            // Transpose: start below(3) = 0, extra below(3) = 2, sign bit 0 (down), size 1 + 1.
            { "0 1 2", 0, 8, "-2 -1 0" },
            // Surprise me: two passes; Ornament at the second word, then Vary finds no modifier.
            { "0 2 4", 0, 0, "0 [2 3] 4" },
        },
        degreeNumberOptions());
}

TEST (MutateDriver, TheSameInputsAlwaysGiveTheSameText)
{
    const char* program = "// lead\nriff = 0 2 4 7\nriff ~ [riff 5] ~";
    for (uint32_t seed = 0; seed < 20; ++seed)
            for (int intent = 0; intent < intentCount; ++intent)
                EXPECT_EQ (mutate (program, seed, intent, degreeNumberOptions()),
                           mutate (program, seed, intent, degreeNumberOptions()));
}

TEST (MutateDriver, FailureIsOnlyTheTextReturnedUnchanged)
{
    const struct
    {
            const char* text;
            int intent;
            const char* result;
    } cases[] = {
            { "", 0, "x ~ x x" },
            { "// nothing yet", 0, "// nothing yet" },
            { "chords = <c3'maj a2'min>\n// later", 0, "chords = <c3'maj a2'min>\n// later" },
            { "bd sn bd sn", 8, "bd sn bd sn" }, // a note intent without pitched words
            { "bd [sn", 0, "bd [sn" },           // does not compile
            { "x", 7, "x" },                     // nothing to swap or rotate
            { "a b c", 16, "a b c" },
            { "a b c", -1, "a b c" },
    };
    for (const auto& c : cases)
            EXPECT_EQ (mutate (c.text, 1, c.intent, degreeNumberOptions()), c.result) << c.text;
}

TEST (MutateDriver, AProgramWithoutCommentsOrDefinitionsKeepsItsLines)
{
    // Seed 0 swaps the third step with the fourth, as on one line.
    EXPECT_EQ (mutate ("bd ~ sn ~", 0, 7, plain()), "bd ~ ~ sn");
    EXPECT_EQ (mutate ("bd ~\nsn ~", 0, 7, plain()), "bd ~\n~ sn");
    EXPECT_EQ (mutate ("  bd ~\n  sn ~\n", 0, 7, plain()), "  bd ~\n  ~ sn\n");
}

TEST (MutateDriver, TheUsersLinesStayWhereTheyAreAndKeepTheirComments)
{
    // Seed 0 swaps the third step of the main pattern with the fourth.
    EXPECT_EQ (mutate ("// intro\nbd ~ // kick\n// then\nsn ~\n", 0, 7, plain()),
               "// intro\nbd ~ // kick\n// then\n~ sn\n");
    EXPECT_EQ (mutate ("a b c // abc", 0, 7, plain()), "b a c // abc");
    // Surprise me: a fill on the last step, which stays below the comment that was above it.
    EXPECT_EQ (mutate ("// head\nbd ~ sn ~\nhh hh\n// tail\nsn", 0, 0, plain()),
               "// head\nbd ~ sn ~\nhh hh\n// tail\n[~ sn sn]");
}

TEST (MutateDriver, AChangedProgramCompilesAsTheCallerCompilesIt)
{
    const auto options = refusingBareChords (degreeNumberOptions());
    const struct
    {
        const char* program;
        uint32_t seed;
    } cases[] = {
        // The compiler reads 8'maj%ud, then c8'maj%ud29: no blank may fall inside the second word.
        { "8'maj%udc8'maj%ud29", 3151870875u },
        { "8'maj%udc8'maj%ud29 ~ 2'min%ua", 0 },
        // The piece compiles alone, but a busier main pattern would ask more of p than a cycle holds.
        { "p = x*64 x*64\np*124 p", 0 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (compile (c.program, options.parseOptions).ok) << c.program;
        int changed = 0;
        for (uint32_t seed = c.seed; seed < c.seed + 24; ++seed)
            for (int intent = 0; intent < intentCount; ++intent)
            {
                const auto result = mutate (c.program, seed, intent, options);
                changed += result != c.program;
                const auto compiled = compile (result, options.parseOptions);
                EXPECT_TRUE (compiled.ok) << c.program << " seed " << seed << " intent " << intent << " -> " << result
                                          << ": " << compiled.message;
            }
        EXPECT_GT (changed, 0) << c.program;
    }
}

TEST (MutateDriver, AProgramThatDoesNotCompileAsTheCallerCompilesItStaysAsItIs)
{
    const char* program = "bd 'maj sn ~";
    int changedWithoutTheCheck = 0;
    for (uint32_t seed = 0; seed < 16; ++seed)
        for (int intent = 0; intent < 8; ++intent)
        {
            EXPECT_EQ (mutate (program, seed, intent, refusingBareChords (plain())), program) << seed << " " << intent;
            changedWithoutTheCheck += mutate (program, seed, intent, plain()) != program;
        }
    EXPECT_GT (changedWithoutTheCheck, 0);
}
