#pragma once

#include "mutation/Token.h"

#include <string>

namespace quillmere
{

// Appends the token as notation: one blank between steps, ", " or " | " between layers.
void printToken (const Token& token, std::string& out);

// A list's tokens separated by one blank.
void printTokens (const TokenList& list, std::string& out);
std::string printTokens (const TokenList& list);

} // namespace quillmere
