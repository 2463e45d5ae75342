/*
 * Runs the mutation properties over drum lines, degree-number melodies and multi-line programs,
 * with degreeNumberOptions so that melodic intents find pitched words.
 */
#include "DegreeNumbers.h"
#include "MutationProperties.h"

TEST (MutationProperties, EveryChangedResultCompilesAndPassesItsChecks)
{
    const std::vector<std::string> drums{
        "bd ~ sn ~",           "bd*2 [~ bd] sn ~",           "[bd, hh*4] ~ sn [~ bd]", "bd(3,8) sn?0.7 hh*2 ~",
        "<bd [bd bd]> ~ sn ~", "every(4, rev, bd sn hh sn)", "[bd | sn] hh hh ~",      "bd ~ ~ bd ~ ~ sn ~",
    };
    const std::vector<std::string> melodies{
        "0 2 4 [7 5]",     "<0 3> 2 [4 5]*2 ~", "0 ~ 2 ~ 4 ~ 7 _",   "swing(0.6, 0 2 4 2)",
        "0'maj ~ 3'min ~", "[0, 4] 2 ~ 5",      "0 2 4 5 7 9 11 12",
    };
    // These mix definitions, a protected chords line, comments, blank lines, indentation and a
    // bracket across two lines, the cases expectSameLines has to handle.
    const std::vector<std::string> programs{
        "// bass line\nriff = 0 2 4 ~\nchords = <0'maj 3'min>\nriff [riff 7] // main\n",
        "// drums\nfill = sn sn [sn sn]\nkick = bd ~ bd ~\n[kick, hh*8] fill",
        "lead = <0 2> 4\n\nlead ~ lead 5\n// end",
        "// head\nbd ~ sn ~\nhh hh ~ hh\n// tail\nsn [~ sn]",
        "0 2\n  4 ~ // up\n\n7 5",
        "[bd\nsn] hh\n// between\ncp ~ cp",
    };

    const auto options = degreeNumberOptions();
    // Each set must change at least once over eight seeds, so the properties cannot pass with
    // mutate leaving every text unchanged.
    EXPECT_GT (expectSoundMutations (drums, options, 8), 0);
    EXPECT_GT (expectSoundMutations (melodies, options, 8), 0);
    EXPECT_GT (expectSoundMutations (programs, options, 8), 0);
}
