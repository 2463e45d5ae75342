#pragma once

#include "language/Node.h"

#include <cstdint>

namespace quillmere
{

// Step orders of the arpeggio, as stored in its mode.
namespace arpMode
{
constexpr int32_t up = 0;
constexpr int32_t down = 1;
constexpr int32_t upDown = 2;
constexpr int32_t downUp = 3;
constexpr int32_t random = 4;
constexpr int32_t outsideIn = 6;
constexpr int32_t insideOut = 7;
constexpr int32_t alberti = 8;
constexpr int32_t pedal = 9;
constexpr int32_t walk = 10;
constexpr int32_t shuffle = 11;
} // namespace arpMode

// Spreads the simultaneous notes of the child as a broken chord.
// count: steps per chord, 0 for as many as the chord has notes.
NodePtr makeArp (NodePtr child, int32_t mode, int32_t count);

} // namespace quillmere
