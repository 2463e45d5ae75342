#pragma once

#include <cstdint>

namespace quillmere
{

// Bounds that keep any text from exhausting memory, the stack or a render's time,
// set well beyond anything a musician writes (the player's list holds 1024 events).
namespace notationLimits
{
// Depth of the built tree: brackets, calls, modifiers and definitions used inside each other.
constexpr int32_t maxDepth = 128;

constexpr int32_t maxRepeat = 1024;
constexpr double maxFactor = 1024.0;

// Node queries one cycle's render may make; nested factors and repeats multiply.
constexpr int64_t maxWork = 16384;
} // namespace notationLimits

} // namespace quillmere
