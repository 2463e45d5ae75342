#include "mutation/PatternMeasures.h"

#include "language/Compiler.h"
#include "mutation/WordLanes.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{
Pattern compiled (const char* text)
{
    auto result = compile (text, wordLanes());
    EXPECT_TRUE (result.ok) << text;
    return result.pattern;
}
} // namespace

// The lists come from the caller and hold what was rendered last; measuring allocates nothing.
TEST (PatternMeasures, RenderIntoTheListsTheyAreGiven)
{
    const Pattern offbeats = compiled ("~ x ~ ~ x ~ ~ ~");
    const Pattern everyOther = compiled ("<x ~>");
    const Pattern busy = compiled ("[y z]*4 x*16");
    RenderScratch scratch;
    busy.render (0, scratch.events);

    ostinel::test::AllocationCounter allocations;
    const double offbeatGap = largestGap (offbeats, scratch.events);
    const int offbeatDownbeats = downbeatCycles (offbeats, scratch.events);
    const auto sounding = soundingCycles (everyOther, scratch.events);
    const double busyGap = largestGap (busy, scratch.events);
    const int busyDownbeats = downbeatCycles (busy, scratch.events);
    EXPECT_EQ (allocations.count(), 0u);

    EXPECT_DOUBLE_EQ (offbeatGap, 0.625); // from 0.5 round to the next cycle's 0.125
    EXPECT_EQ (offbeatDownbeats, 0);
    EXPECT_TRUE (sounding[0] && ! sounding[1] && sounding[6] && ! sounding[7]);
    EXPECT_DOUBLE_EQ (busyGap, 1.0 / 16.0); // rendered out of order, measured in order
    EXPECT_EQ (busyDownbeats, 8);
}
