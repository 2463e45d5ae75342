#pragma once

#include "mutation/MutateOptions.h"
#include "mutation/MutationRng.h"
#include "mutation/Token.h"

namespace quillmere
{

// Applies note kind 8..15 to the pitched words of the tree, moving words only through the
// options' callbacks so they stay in key and keep their spelling. True when something changed.
bool applyMelodicOp (int kind, TokenList& tree, MutationRng& rng, const MutateOptions& options);

} // namespace quillmere
