/*
 * Checks the mutation generator against an xorshift64 step written out on its own. Each draw must
 * be the upper 32 bits of the new state. The derived draws below, bit and unit must each take
 * exactly one step, except below(0), which takes none.
 */
#include "mutation/MutationRng.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{

// The xorshift64 step written out once more, independently of the generator.
uint64_t stepped (uint64_t x)
{
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

} // namespace

TEST (MutationRng, StepsXorshiftAndDrawsFromTheUpperHalf)
{
    const uint64_t seed = 0x0123456789abcdefull;
    MutationRng rng (seed);
    uint64_t x = seed;
    for (int i = 0; i < 100; ++i)
    {
        x = stepped (x);
        // The draw is the high 32 bits of the state after the step, not the low ones.
        ASSERT_EQ (rng.next(), static_cast<uint32_t> (x >> 32));
        ASSERT_EQ (rng.state, x);
    }
}

TEST (MutationRng, DerivedDrawsStepOnceExceptBelowZero)
{
    MutationRng reference (42);
    MutationRng rng (42);

    EXPECT_EQ (rng.below (0), 0u);
    EXPECT_EQ (rng.state, 42u) << "below(0) makes no step";

    reference.next();
    EXPECT_EQ (rng.below (1), 0u);
    EXPECT_EQ (rng.state, reference.state) << "below(1) steps";

    const uint32_t v2 = reference.next();
    EXPECT_EQ (rng.below (7), v2 % 7u);

    const uint32_t v3 = reference.next();
    EXPECT_EQ (rng.bit(), static_cast<int> (v3 & 1u));

    const uint32_t v4 = reference.next();
    // unit divides the draw by 2^32, so a draw of 0 gives 0.0 and no draw reaches 1.0.
    EXPECT_DOUBLE_EQ (rng.unit(), v4 / 4294967296.0);
    EXPECT_EQ (rng.state, reference.state);
}

TEST (MutationRng, UnitStaysBelowOne)
{
    // Overriding next() to always return the largest draw pins unit() at its top. 0xffffffff /
    // 2^32 is about 0.99999999977, which is below 1 and above the lower bound checked.
    struct Top : MutationRng
    {
        Top() : MutationRng (1) {}
        uint32_t next() noexcept override { return 0xffffffffu; }
    } top;
    EXPECT_LT (top.unit(), 1.0);
    EXPECT_GE (top.unit(), 0.99999999);
}
