#pragma once

#include "mutation/MutateOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere
{

// Rewrites a whole program (comments, definitions and main pattern) by one intent (0..15)
// from a seed. Returns the program unchanged when nothing acceptable was found, or when it does
// not compile with the options' parse options; a changed program compiles with them and keeps
// its lines. The same program, seed, intent and options always give the same text.
std::string mutate (std::string_view program, uint32_t seed, int intent, const MutateOptions& options);

} // namespace quillmere
