/*
 * Turns a 32-bit seed into generator states, salting the first-piece draw so it starts apart from
 * the pattern's own stream.
 */
#include "mutation/MutateSeeds.h"

#include "mutation/MutationRng.h"

namespace quillmere
{

namespace
{
constexpr uint64_t golden = 0x9e3779b97f4a7c15ull;
constexpr uint64_t pieceSalt = 0x5bf03635ull;
} // namespace

uint64_t patternSeedState (uint32_t seed) noexcept
{
    return (uint64_t (seed) + 1) ^ golden;
}

size_t firstPieceIndex (uint32_t seed, size_t count) noexcept
{
    MutationRng rng (((uint64_t (seed) ^ pieceSalt) + 1) ^ golden);
    // A count of zero would divide by zero here.
    return size_t (rng.next()) % count;
}

} // namespace quillmere
