#pragma once

#include "language/ParseOptions.h"

namespace quillmere
{

// The options mutation compiles with: every word plays a lane made from its bytes alone,
// with no scale, key, chord or drum table, so the checks compare rhythm and words only.
const ParseOptions& wordLanes();

// The lane of one word: the low 16 bits of the word's 32-bit FNV-1a hash.
int wordLane (std::string_view word) noexcept;

} // namespace quillmere
