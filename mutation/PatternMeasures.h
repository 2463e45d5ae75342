#pragma once

#include "language/Pattern.h"

#include <array>

namespace quillmere
{

// What the first eight cycles of a pattern sound like, whatever its period.
constexpr int measuredCycles = 8;

// The event lists that the measures and the acceptance checks render into: made once for a
// whole mutation and cleared by count before each cycle, so no check builds lists of its own.
struct RenderScratch
{
    static constexpr size_t capacity = 1024;

    EventList events { capacity };
    EventList others { capacity };
};

// Each renders the pattern's cycles into `events`, leaving in it what it likes.

// Entry k: cycle k renders at least one event.
std::array<bool, measuredCycles> soundingCycles (const Pattern& pattern, EventList& events);

// How many of the cycles have an event on their downbeat.
int downbeatCycles (const Pattern& pattern, EventList& events);

// The longest silence between event starts within a cycle, wrapping from the last start to
// the next cycle's first; 0 when no cycle sounds.
double largestGap (const Pattern& pattern, EventList& events);

} // namespace quillmere
