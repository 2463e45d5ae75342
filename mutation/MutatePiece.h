#pragma once

#include "mutation/MutateAcceptance.h"
#include "mutation/MutateOptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere
{

// One piece of a program by one intent: its new text, or `text` unchanged. A candidate is
// accepted only when the program `programOf` makes of it compiles with the caller's options.
// The checks render into `scratch`, which one mutation shares between all its pieces.
std::string mutatePiece (std::string_view text, uint32_t seed, int intent, const MutateOptions& options,
                         RenderScratch& scratch, const ProgramOf& programOf);

} // namespace quillmere
