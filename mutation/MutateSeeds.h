#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmere
{

// The generator state that every attempt on one piece draws from, in turn.
uint64_t patternSeedState (uint32_t seed) noexcept;

// Which of `count` pieces (at least one) a program mutation tries first. Mixed apart from
// the pattern's own state, so the choice of piece does not echo the piece's first draw.
size_t firstPieceIndex (uint32_t seed, size_t count) noexcept;

} // namespace quillmere
