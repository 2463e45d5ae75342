/*
 * Tests AnchorProfile, which measures an anchor program and then decides whether a mutated
 * candidate stays close enough to it. It checks fixed unpitched words, function calls kept with
 * their arguments, density within half and double, sounding cycles, downbeats, the longest
 * silence, degree range widened by reach, and melodic contour. Each candidate is compiled with
 * wordLanes options before its check. All profiles and checks share one static RenderScratch.
 * Other tests cover anchors that fail to compile, anchor programs with definitions, and the
 * helpers contourAgreement, wordsOf and degreesOf.
 */
#include "mutation/AnchorProfile.h"

#include "DegreeNumbers.h"
#include "language/Compiler.h"
#include "mutation/WordLanes.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{

// One set of lists for every profile and check, holding whatever the last one rendered.
RenderScratch& scratch()
{
    // Built on first use and reused by every test in this file, so no test may rely on what an
    // earlier one left in it.
    static RenderScratch lists;
    return lists;
}

// options comes in by value, so callers can start from degreeNumberOptions() and only the anchor
// is replaced.
MutateOptions anchored (std::string anchor, MutateOptions options = {})
{
    options.anchor = std::move (anchor);
    return options;
}

bool admits (const MutateOptions& options, std::string_view candidate)
{
    // Flags a candidate that fails to compile, but the admission check still runs with whatever
    // compile returned.
    const auto compiled = compile (candidate, wordLanes());
    EXPECT_TRUE (compiled.ok) << candidate;
    // Builds a new profile from the anchor for every candidate and then asks it about this one.
    return AnchorProfile (options, scratch()).admits (candidate, compiled.pattern, options, scratch());
}

struct Admission
{
    const char* candidate;
    bool admitted;
};

void expectAdmissions (const MutateOptions& options, std::initializer_list<Admission> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (admits (options, c.candidate), c.admitted) << "anchor " << options.anchor << ", " << c.candidate;
}

} // namespace

TEST (AnchorProfile, AnEmptyAnchorAdmitsEveryCandidate)
{
    const AnchorProfile profile (MutateOptions{}, scratch());
    EXPECT_FALSE (profile.hasAnchor);
    expectAdmissions ({}, { { "x", true }, { "~ ~ ~ x*16", true }, { "<~ ~ ~ c3>", true } });
}

TEST (AnchorProfile, UnpitchedWordsMustStay)
{
    // Replacing sn with bd loses an anchor word and is refused. Repeating sn keeps both words and
    // is admitted.
    expectAdmissions (anchored ("bd ~ sn ~"), { { "bd ~ bd ~", false }, { "bd sn sn ~", true } });
    // Pitched words may change; words without a degree may not.
    expectAdmissions (anchored ("bd 0 2 ~", degreeNumberOptions()), { { "bd 0 1 ~", true }, { "hh 0 2 ~", false } });
}

TEST (AnchorProfile, FunctionCallsMustStayWithTheirHeads)
{
    // Dropping the call is refused, and so is changing its 4 to 3. Swapping the notes inside it is
    // admitted.
    expectAdmissions (anchored ("every(4, rev, c3 d3)"), {
                                                             { "c3 d3", false },
                                                             { "every(3, rev, c3 d3)", false },
                                                             { "every(4, rev, d3 c3)", true },
                                                         });
}

TEST (AnchorProfile, DensityStaysWithinHalfAndDouble)
{
    // Four events a cycle allow 2 to 8: x*8 and x x are admitted, x*9 and x are refused.
    expectAdmissions (anchored ("[x x x x]"), {
                                                  { "x*9", false },
                                                  { "x*8", true },
                                                  { "x x", true },
                                                  { "x", false },
                                              });
}

TEST (AnchorProfile, CyclesThatSoundMustStillSound)
{
    // Averaging under one event a cycle, so only the sounding cycles tell them apart.
    expectAdmissions (anchored ("<x ~>"), { { "<~ x>", false }, { "<x x>", true } });
}

TEST (AnchorProfile, DownbeatsAndSilencesCountOnlyWithoutChoices)
{
    expectAdmissions (anchored ("x x x x"), { { "~ x x x", false } });
    // The same silent downbeat is admitted once the anchor contains a choice.
    expectAdmissions (anchored ("x [x | x x] x x"), { { "~ x x x", true } });
}

TEST (AnchorProfile, TheLongestSilenceAllowedIsAtLeastHalfACycle)
{
    EXPECT_DOUBLE_EQ (AnchorProfile (anchored ("x*4"), scratch()).longestGap, 0.5);
    // The expected gap is 0.5 for both, and a whole cycle for x ~ ~ ~.
    EXPECT_DOUBLE_EQ (AnchorProfile (anchored ("x ~ ~ ~ x x x x"), scratch()).longestGap, 0.5);
    EXPECT_DOUBLE_EQ (AnchorProfile (anchored ("x ~ ~ ~"), scratch()).longestGap, 1.0);
    // With the 0.5 limit from x*4, x ~ x x is admitted and x ~ ~ x is refused.
    expectAdmissions (anchored ("x*4"), { { "x ~ x x", true }, { "x ~ ~ x", false } });
}

TEST (AnchorProfile, DegreesStayWithinTheAnchorsRangeWidenedByItsReach)
{
    const auto narrow = anchored ("0 1 2", degreeNumberOptions());
    EXPECT_EQ (AnchorProfile (narrow, scratch()).reach, 3);
    // Degrees 0 to 2 with reach 3 admit -3 to 5, so 6 and -4 fall outside.
    expectAdmissions (narrow, { { "-3 1 2", true }, { "0 1 5", true }, { "0 1 6", false }, { "-4 1 2", false } });

    const auto wide = anchored ("0 12", degreeNumberOptions());
    EXPECT_EQ (AnchorProfile (wide, scratch()).reach, 7);
    // Degrees 0 to 12 with reach 7 admit -7 to 19.
    expectAdmissions (wide, { { "-7 19", true }, { "-8 12", false }, { "0 20", false } });
}

TEST (AnchorProfile, TheMelodicOutlineMustBroadlyAgree)
{
    const auto rising = anchored ("0 1 2 3", degreeNumberOptions());
    // Full reversal is refused; swapping the middle two or repeating a degree keeps enough of the
    // outline.
    expectAdmissions (rising, { { "3 2 1 0", false }, { "0 2 1 3", true }, { "0 1 3 3", true } });
    // One or two pitched words give no outline to keep.
    expectAdmissions (anchored ("0 ~ 3 ~", degreeNumberOptions()), { { "3 ~ 0 ~", true } });
}

TEST (AnchorProfile, AnAnchorThatDoesNotCompileStillKeepsWordsCallsAndDegrees)
{
    // The unclosed bracket stops compilation, so the measured fields keep the values checked
    // below.
    const auto options = anchored ("bd [sn 0 2", degreeNumberOptions());
    const AnchorProfile profile (options, scratch());
    EXPECT_TRUE (profile.hasAnchor);
    EXPECT_EQ (profile.averageEvents, 0);
    EXPECT_EQ (profile.downbeats, 0);
    EXPECT_DOUBLE_EQ (profile.longestGap, 1.0);
    EXPECT_EQ (profile.sounding, (std::array<bool, measuredCycles>{}));
    EXPECT_EQ (profile.fixedWords, (std::vector<std::string>{ "bd", "sn" }));
    EXPECT_EQ (profile.degrees, (std::vector<int>{ 0, 2 }));
    // Both words present in any order are admitted. bd without sn is refused, and so is degree 9,
    // which lies outside the widened range.
    expectAdmissions (options, { { "bd ~ ~ 0 2", false }, { "sn ~ bd 2 0", true }, { "sn ~ bd 9 0", false } });
}

TEST (AnchorProfile, OnlyTheMainPatternOfAnAnchorProgramIsProfiled)
{
    // The leading comment, the fill definition and the trailing comment are skipped, so only bd
    // and sn are kept.
    const AnchorProfile profile (anchored ("// drums\nfill = hh hh\nbd ~ sn ~ // main"), scratch());
    EXPECT_EQ (profile.fixedWords, (std::vector<std::string>{ "bd", "sn" }));
}

TEST (AnchorProfile, ContourIsSampledAtTheShorterLengthByWholeDivision)
{
    const struct
    {
        std::vector<int> a, b;
        double agreement;
    } cases[] = {
        { { 0, 1, 2, 3 }, { 3, 2, 1, 0 }, -1.0 },
        { { 0, 1, 2 }, { 0, 1 }, 1.0 },
        { { 0, 2, 4, 6, 8 }, { 0, 1, 2 }, 1.0 },
        { { 0, 1, 1 }, { 0, 1, 2 }, 0.0 },
        // Indices 0, 4/3 and 8/3 round down to 1 and 2, so the dip at index 3 is never sampled.
        { { 0, 1, 2, -5, 3 }, { 0, 1, 2, 3 }, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (contourAgreement (c.a, c.b), c.agreement);
}

TEST (AnchorProfile, WordsAndDegreesSkipComments)
{
    // Rests and the commented hh are not words.
    EXPECT_EQ (wordsOf ("bd ~ sn // hh"), (std::vector<std::string>{ "bd", "sn" }));
    EXPECT_EQ (degreesOf ("0 bd 4 // 7", degreeNumberOptions()), (std::vector<int>{ 0, 4 }));
    // Empty options give no degrees, even for numeric text.
    EXPECT_TRUE (degreesOf ("0 2 4", {}).empty());
}
