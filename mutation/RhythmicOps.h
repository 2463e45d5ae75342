#pragma once

#include "mutation/MutationRng.h"
#include "mutation/Token.h"

#include <string>
#include <vector>

namespace quillmere
{

enum class RhythmicOp
{
    Flip = 0,
    Split,
    Decorate,
    Vary,
    Strip,
    Swap,
    Alternate,
    Unwrap,
    Insert,
    Delay,
    Anticipate,
    Fill,
    Ghost,
    Roll,
    Thin,
    Answer,
    Rotate
};

constexpr int rhythmicOpCount = 17;

// A weighted draw (one unit()) among the ops of a rhythm intent 0..7; for intent 0 a busy
// pattern favours the thinning ops over the growing ones.
RhythmicOp chooseRhythmicOp (MutationRng& rng, int complexity, int intent);

// Applies the op to the step; true when the tree changed (or, for a few ops, is reported so).
// `words` are the pattern's hit words, the source of words for steps that have none.
bool applyRhythmicOp (RhythmicOp op, StepRef step, MutationRng& rng, const std::vector<std::string>& words);

// A word for the step at `index`: the nearest hit to its left, else to its right, else a drawn
// one of `words` ("x" when there are none).
std::string pickWord (const TokenList& list, size_t index, const std::vector<std::string>& words, MutationRng& rng);

// Moves the count after the first `symbol` one up or down (one bit()), kept within [low, high].
bool varyCount (std::string& modifier, char symbol, int low, int high, MutationRng& rng);

} // namespace quillmere
