#pragma once

#include "language/CompileResult.h"
#include "language/ParseOptions.h"

#include <string_view>

namespace quillmere
{

// Reads a whole program (comments, definitions, the main pattern). Never throws for
// anything the text holds; a failure comes back in the result.
CompileResult compile (std::string_view text, const ParseOptions& options);

} // namespace quillmere
