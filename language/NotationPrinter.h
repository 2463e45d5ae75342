#pragma once

#include "language/Event.h"

#include <functional>
#include <string>

namespace quillmere
{

// Notation text of one cycle of events, quantised to `steps` grid steps.
// onlyPitch -1 prints every event; nameOf may be empty ("x" for every event).
std::string printNotation (const Event* first, const Event* last, int steps, int onlyPitch,
                           const std::function<std::string (const Event&)>& nameOf,
                           bool showLengths);

} // namespace quillmere
