#pragma once

#include <juce_core/juce_core.h>

namespace ostinel
{

// JSON numbers beyond int's range are clamped to it: the framework's own conversion would
// wrap large integers and leave large doubles undefined.
int intOf (const juce::var& value);

// A JSON number, or a number written as text, as a double; the fallback for what is not a finite
// number (a huge exponent reads as infinity, and text may say "nan"), for text whose exponent
// the framework's reader would overflow on, and for null, arrays and objects.
double doubleOf (const juce::var& value, double fallback);

// Whether the framework's reader of numbers in text would overflow on this text: it gathers an
// exponent's digits into an int, which more than nine significant digits overflow.
bool hasExponentTooLongForTheReader (const juce::String& text);

// A JSON number as a float: beyond float's range it is clamped to it, and what is not a finite
// number gives the fallback.
float floatOf (const juce::var& value, float fallback);

} // namespace ostinel
