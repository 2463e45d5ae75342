/*
 * Checks the MutateOptions that Vocabulary::mutateOptions builds for a Reading. These are the
 * degreeOf and moveWord callbacks the mutator uses to read and move pitch words in the key, the
 * protected chords name, and the parse options it compiles with. Later cases run quillmere::mutate
 * with those options. They check exact results for given seeds and intents, that names a program
 * defines are never treated as notes, and that changed programs still compile with the processor's
 * parse options.
 */
#include "language/Compiler.h"
#include "mutation/Mutate.h"
#include "mutation/MutateProgram.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"
#include "vocabulary/Vocabulary.h"

#include "mutation/MutationCases.h"
#include "mutation/MutationProperties.h"

#include <gtest/gtest.h>

#include <algorithm>

using ostinel::Reading;
using ostinel::Vocabulary;

namespace
{
// The value degreeOf returns for a word with no degree: drums, rests, the empty word, unknown
// chords and defined names.
constexpr int noPitch = -100000;

// A default Reading; the cases below read it as C major, with C3 as degree 0.
quillmere::MutateOptions inCMajor()
{
    return Vocabulary::instance().mutateOptions (Reading{});
}
} // namespace

TEST (MutateOptions, ComeWithBothCallbacksNoAnchorAndTheChordsProtected)
{
    const auto options = inCMajor();
    EXPECT_TRUE (options.degreeOf);
    EXPECT_TRUE (options.moveWord);
    EXPECT_TRUE (options.anchor.empty());
    // Only the name chords is protected.
    EXPECT_EQ (options.protectedNames, (std::vector<std::string>{ "chords" }));
    EXPECT_TRUE (options.parseOptions.pitchWords);
    EXPECT_TRUE (options.parseOptions.checkWord);
    // checkWord returns non-empty text for a chord suffix with no note before it.
    EXPECT_FALSE (options.parseOptions.checkWord ("'maj").empty()) << "mutation compiles as the processor does";
}

TEST (MutateOptions, NotesDegreesAndChordsHaveADegreeAndNothingElseDoes)
{
    const auto options = inCMajor();
    // Degrees count scale steps from C3: c4 is 7, and 1+ is 1 raised an octave to 8. a2 lies two
    // steps below C3, so a2'min is -2; a chord takes the degree of its root.
    const struct
    {
        const char* word;
        int degree;
    } cases[] = {
        { "c3", 0 },      { "e3", 2 },     { "c4", 7 },           { "0", 0 },          { "4", 4 },
        { "1+", 8 },      { "c3'maj", 0 }, { "a2'min", -2 },      { "bd", noPitch },   { "x", noPitch },
        { "~", noPitch }, { "", noPitch }, { "c3'foo", noPitch }, { "riff", noPitch },
    };
    for (const auto& c : cases)
        EXPECT_EQ (options.degreeOf (c.word), c.degree) << c.word;
}

TEST (MutateOptions, MovedWordsKeepTheirSpellingAndSuffix)
{
    const auto options = inCMajor();
    // moveWord shifts by scale steps and rewrites the word in its own form, a name as a name and a
    // number as a number, keeping any quoted suffix. An empty result means no move: zero steps, a
    // word with no degree, or a note already at g8.
    const struct
    {
        const char* word;
        int steps;
        const char* moved;
    } cases[] = {
        { "c3", 2, "e3" },
        { "0", 2, "2" },
        { "-1", -1, "-2" },
        { "c3'maj7'drop2", 1, "d3'maj7'drop2" },
        { "1+", 1, "9" },
        { "a2'min", 2, "c3'min" },
        { "c3", 0, "" },
        { "bd", 1, "" },
        { "x", 1, "" },
        { "c3'foo", 1, "" },
        { "g8", 1, "" }, // already the highest note
    };
    for (const auto& c : cases)
        EXPECT_EQ (options.moveWord (c.word, c.steps), c.moved) << c.word << " by " << c.steps;

    // Scale 8 has no F, so e3 one step up lands on g3.
    Reading pentatonic;
    pentatonic.scale = 8;
    EXPECT_EQ (Vocabulary::instance().mutateOptions (pentatonic).moveWord ("c3", 1), "d3");
    EXPECT_EQ (Vocabulary::instance().mutateOptions (pentatonic).moveWord ("e3", 1), "g3");
}

// Worked out by hand from the generator's draws with seed 0.
TEST (MutateOptions, NoteIntentsGiveExactResultsInTheKey)
{
    // Each case gives program, seed, intent and expected text. Intent 10 reverses and intent 8
    // moves pitches, while the drum row comes back unchanged because its words have no degree.
    expectMutations (
        {
            { "c3 ~ e3 g3", 4, 10, "g3 ~ e3 c3" },
            // Transpose the three words two steps down.
            { "c3 d3 e3", 0, 8, "a2 b2 c3" },
            // Surprise me: an ornament on e3, then a rhythm pass that does not fit.
            { "c3 e3 g3", 0, 0, "c3 [e3 f3] g3" },
            { "bd sn bd sn", 0, 8, "bd sn bd sn" },
        },
        inCMajor());
}

TEST (MutateOptions, NamesTheProgramDefinesAreNeverReadAsNotes)
{
    // Seed 0 tries the main pattern first; its "a" plays the definition, so Retrograde finds a
    // single note there and reverses the definition instead.
    EXPECT_EQ (quillmere::mutate ("a = c3 e3\na ~ d3 ~", 0, 10, inCMajor()), "a = e3 c3\na ~ d3 ~");

    // Nor does a note move onto a defined name.
    const char* program = "e3 = bd sn\nd3 ~ e3 ~";
    // Over 32 seeds with intent 8, e3 must stay a single word in the result's body: the defined
    // name is left alone, and no note moves onto it.
    for (uint32_t seed = 0; seed < 32; ++seed)
    {
        const auto result = quillmere::mutate (program, seed, 8, inCMajor());
        const auto words = quillmere::collectWords (quillmere::readTokens (quillmere::splitProgram (result).body));
        EXPECT_EQ (std::count (words.begin(), words.end(), "e3"), 1) << result;
    }
}

TEST (MutateOptions, EveryChangedResultInTheKeyCompilesAndPassesItsChecks)
{
    const std::vector<std::string> texts{
        "c3 e3 g3 ~",
        "c3'maj ~ a2'min ~",
        "c3'maj7'drop2 ~ f3'maj [g3 b3]",
        "0 2 4 [7 5]",
        "<c3 e3> [g3 a3]*2 ~ c4",
        "[bd ~ sn ~, hh*8]",
        "every(4, rev, c3 d3 e3 g3)",
        "// keys\nbass = c2 ~ g2 ~\nchords = <c3'maj a2'min>\nbass [~ e3] // main",
    };
    // The helper's returned count must be above zero for these eight texts.
    EXPECT_GT (expectSoundMutations (texts, inCMajor(), 8), 0);
}

// Found by the mutation fuzz target: its program and seed, and neighbours of them.
TEST (MutateOptions, AChangedProgramCompilesInTheKey)
{
    const auto options = inCMajor();
    const auto processorOptions = Vocabulary::instance().parseOptions (Reading{});
    EXPECT_EQ (quillmere::mutate ("8'maj%udc8'maj%ud29", 3151870875u, 8, options), "8'maj%ud e8'maj%ud29");
    // Three programs, sixteen seeds from the fuzz seed on and all sixteen intents give 768
    // mutations, each compiled with the processor's own parse options.
    for (const char* program : { "8'maj%udc8'maj%ud29", "c3'maj%udc8'maj e3'min%dg3", "0'maj%u2 ~ 4%ua" })
        for (uint32_t seed = 3151870875u; seed < 3151870875u + 16; ++seed)
            for (int intent = 0; intent < 16; ++intent)
            {
                const auto result = quillmere::mutate (program, seed, intent, options);
                EXPECT_TRUE (quillmere::compile (result, processorOptions).ok) << program << " -> " << result;
            }
}
