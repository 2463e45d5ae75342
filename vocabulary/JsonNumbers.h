#pragma once

#include <juce_core/juce_core.h>

namespace ostinel
{

// JSON numbers beyond int's range are clamped to it: the framework's own conversion would
// wrap large integers and leave large doubles undefined.
int intOf (const juce::var& value);

// A JSON number as a float: beyond float's range it is clamped to it, and what is not a finite
// number (a huge exponent reads as infinity) gives the fallback.
float floatOf (const juce::var& value, float fallback);

} // namespace ostinel
