#pragma once

#include "mutation/Token.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// Reading position in a piece of notation. `length` is where reading stops: a call's
// last argument is read with it set at the call's closing parenthesis.
struct TokenCursor
{
    explicit TokenCursor (std::string_view textToRead) noexcept : text (textToRead), length (textToRead.size()) {}

    std::string_view text;
    size_t length;
    size_t position = 0;
    // Depth of the list being read; brackets and calls open no deeper than the compiler allows.
    int depth = 0;
};

// Reads one sequence, stopping before the byte that ends it. Never fails.
TokenList readTokens (TokenCursor& cursor);
TokenList readTokens (std::string_view text);

// The same, with the byte offset in `text` at which each step of the sequence begins.
TokenList readTokens (std::string_view text, std::vector<size_t>& starts);

// The modifier suffix at the cursor, byte for byte.
std::string readModifiers (TokenCursor& cursor);

} // namespace quillmere
