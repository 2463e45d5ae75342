#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillmere
{

// Which line each top-level step of a changed main pattern goes on, so that a mutation keeps
// the user's lines. `before` are the old pattern's steps as printed and `beforeLines` the
// line each begins on (never decreasing); `after` the new pattern's steps as printed. Steps
// that stayed keep their line; a changed step takes the line of the step it replaced, an
// added one the line of the step before it. The lines returned never decrease.
std::vector<size_t> linesOfSteps (const std::vector<std::string>& before, const std::vector<size_t>& beforeLines,
                                  const std::vector<std::string>& after);

} // namespace quillmere
