#pragma once

#include "language/Pattern.h"

#include <array>

namespace quillmere
{

// What the first eight cycles of a pattern sound like, whatever its period.
constexpr int measuredCycles = 8;

// Entry k: cycle k renders at least one event.
std::array<bool, measuredCycles> soundingCycles (const Pattern& pattern);

// How many of the cycles have an event on their downbeat.
int downbeatCycles (const Pattern& pattern);

// The longest silence between event starts within a cycle, wrapping from the last start to
// the next cycle's first; 0 when no cycle sounds.
double largestGap (const Pattern& pattern);

} // namespace quillmere
