#pragma once

#include "mutation/Token.h"

namespace quillmere
{

// Normalises a tree bottom-up: rests lose modifiers, empty and silent layers go, repeated
// layers go, brackets that hold nothing become rests and brackets around one plain step open.
void tidyTokens (TokenList& list);

} // namespace quillmere
