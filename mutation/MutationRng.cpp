/*
 * Advances a 64-bit xorshift state with shifts of 13, 7 and 17 and takes every draw from the new
 * state's upper 32 bits, so each helper costs one step.
 */
#include "mutation/MutationRng.h"

namespace quillmere
{

uint32_t MutationRng::next() noexcept
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t> (state >> 32);
}

size_t MutationRng::below (size_t n) noexcept
{
    if (n == 0)
        return 0;
    return static_cast<size_t> (next()) % n;
}

int MutationRng::bit() noexcept
{
    return static_cast<int> (next() & 1u);
}

double MutationRng::unit() noexcept
{
    return static_cast<double> (next()) * (1.0 / 4294967296.0);
}

} // namespace quillmere
