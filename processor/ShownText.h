#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The live pattern text with the slot it belongs to and the text version it stands at, taken
// together under the processor's lock: a window that shows the text and remembers the version
// never marks as seen a text it did not show.
struct ShownText
{
    juce::String text;
    int slot = 0;
    int32_t version = 0;
};
