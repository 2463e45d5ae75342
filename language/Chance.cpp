/*
 * Maps a seed, a cycle and a position to a repeatable draw in [0, 1) by folding all three into one
 * 64-bit hash, then scrambling and scaling it.
 */
#include "language/Chance.h"

#include <cstring>

namespace quillmere
{

namespace
{
constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;

uint64_t combine (uint64_t h, uint64_t v) noexcept
{
    return h ^ ((h >> 2) + (h << 6) + golden + v);
}

uint64_t splitMix64 (uint64_t z) noexcept
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

double chance (uint32_t seed, int64_t cycle, double x) noexcept
{
    uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);

    uint64_t h = uint64_t (seed) * golden;
    h = combine (h, uint64_t (cycle));
    h = combine (h, bits);

    // The top 53 bits times 2^-53 give a multiple of 2^-53 below 1, so 1.0 is never returned.
    return double (splitMix64 (h + golden) >> 11) * 0x1.0p-53;
}

} // namespace quillmere
