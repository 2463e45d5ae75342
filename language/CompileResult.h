#pragma once

#include "language/Pattern.h"

#include <cstddef>
#include <string>

namespace quillmere
{

// A compiled pattern, or the first error with its byte offset in the whole text.
struct CompileResult
{
    bool ok = false;
    Pattern pattern;
    size_t errorPosition = 0;
    std::string message;
};

} // namespace quillmere
