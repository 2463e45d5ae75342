#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace quillmere
{

constexpr int64_t maxPeriod = 64;

// Quotient towards minus infinity, so negative cycles (host pre-roll) fall into the right turn.
inline int64_t floorDiv (int64_t a, int64_t n) noexcept
{
    const int64_t q = a / n;
    return (a % n != 0 && ((a < 0) != (n < 0))) ? q - 1 : q;
}

inline int64_t floorMod (int64_t a, int64_t n) noexcept
{
    const int64_t r = a % n;
    return (r != 0 && ((r < 0) != (n < 0))) ? r + n : r;
}

inline int64_t cappedPeriod (int64_t p) noexcept
{
    return std::clamp<int64_t> (p, 1, maxPeriod);
}

// Both arguments are periods (1 to 64), so the product cannot overflow.
inline int64_t cappedLcm (int64_t a, int64_t b) noexcept
{
    return std::min (maxPeriod, b * (a / std::gcd (a, b)));
}

} // namespace quillmere
