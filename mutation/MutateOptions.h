#pragma once

#include "language/ParseOptions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// Word-resolving callbacks and limits handed to mutation; the callbacks may be empty.
struct MutateOptions
{
    // The word's scale degree, or -100000 when the word has no pitch.
    std::function<int (std::string_view word)> degreeOf;
    // The word moved by that many scale steps, spelled as a word; "" when it cannot move.
    std::function<std::string (std::string_view word, int steps)> moveWord;
    // A text that candidates must stay akin to; empty for none.
    std::string anchor;
    // Definitions that are never mutated.
    std::vector<std::string> protectedNames;
    // The options the caller compiles the program with: only a program that compiles with them
    // is mutated, and only into one that does too.
    ParseOptions parseOptions;
};

} // namespace quillmere
