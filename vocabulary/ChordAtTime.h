#pragma once

#include "language/EventList.h"

namespace ostinel
{

// The lowest note of the latest chord onset at or before the time in a list of chord events
// (or of the latest onset at all when none starts that early); -1 when the list holds no note.
int rootNoteAt (const quillmere::EventList& chords, double time) noexcept;

} // namespace ostinel
