#pragma once

#include "language/EventList.h"
#include "vocabulary/Reading.h"

namespace ostinel
{

// Turns degree and chord-tone pitch words into notes, counting from the root of the chord that
// sounds at each event's start (or from the key without chords). Allocates nothing.
void resolveDegrees (quillmere::EventList& list, const Reading& reading, const quillmere::EventList* chords) noexcept;

} // namespace ostinel
