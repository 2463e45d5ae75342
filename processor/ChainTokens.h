#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The slot indices of a chain text as the user types it ("1 2, 4"): entries are split at spaces
// and commas and read by their leading number; an entry without one, or outside 1 to 8, is skipped.
std::vector<int> chainSlotsOf (const juce::String& chain);
