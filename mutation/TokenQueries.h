#pragma once

#include "mutation/MutateOptions.h"
#include "mutation/Token.h"

#include <string>
#include <vector>

namespace quillmere
{

// Every rest or hold, or brackets and calls holding only those; an empty list too.
bool isAllRests (const TokenList& list);

// Every token but calls, in reading order; tokens inside brackets and calls one level deeper.
std::vector<StepRef> collectSteps (TokenList& list);

// The hits that degreeOf gives a degree, in reading order; none when degreeOf is empty.
std::vector<Token*> collectPitched (TokenList& list, const MutateOptions& options);

// The word of every hit in reading order, repeats kept.
std::vector<std::string> collectWords (const TokenList& list);

// The heads of all calls, each once, in order of first appearance.
std::vector<std::string> callHeads (const TokenList& list);

// Some group chooses between several lists with '|'.
bool hasChoiceGroup (const TokenList& list);

// How deep lists nest: 0 when no token has children.
int nestingDepth (const TokenList& list);

// How busy a list is: sounding tokens weigh more the deeper they sit, and more with a modifier.
int complexity (const TokenList& list, int depth = 0);

} // namespace quillmere
