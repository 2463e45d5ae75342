#pragma once

#include <cstdint>

namespace quillmere
{

// Deterministic draw in [0, 1) for a seeded choice at position x of a cycle.
double chance (uint32_t seed, int64_t cycle, double x) noexcept;

} // namespace quillmere
