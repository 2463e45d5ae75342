/*
 * Turns juce::var values read from JSON into int, double and float without overflow. Integers and
 * doubles beyond int's range are clamped to it. Values that are not finite numbers, and text whose
 * exponent the framework's number reader would overflow on, give the caller's fallback. floatOf
 * goes through doubleOf and then clamps the result into float's range.
 */
#include "vocabulary/JsonNumbers.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace ostinel
{

int intOf (const juce::var& value)
{
    if (value.isDouble())
    {
        const double number = value;
        // NaN fails both comparisons and gives INT_MIN, while 3e9 gives INT_MAX.
        return number >= double (INT_MAX) ? INT_MAX : number > double (INT_MIN) ? int (number) : INT_MIN;
    }
    if (value.isInt64())
        return int (std::clamp<juce::int64> (value, INT_MIN, INT_MAX));
    return value;
}

bool hasExponentTooLongForTheReader (const juce::String& text)
{
    for (auto reader = text.getCharPointer(); ! reader.isEmpty(); ++reader)
    {
        if (*reader != 'e' && *reader != 'E')
            continue;
        auto digit = reader + 1;
        if (*digit == '+' || *digit == '-')
            ++digit;
        // Leading zeros of an exponent are skipped, so 1e0000000001 counts one significant digit.
        while (*digit == '0')
            ++digit;
        int significant = 0;
        for (; juce::CharacterFunctions::isDigit (*digit); ++digit)
            if (++significant > 9)
                return true;
    }
    return false;
}

double doubleOf (const juce::var& value, double fallback)
{
    if (! (value.isInt() || value.isInt64() || value.isDouble() || value.isBool() || value.isString()))
        return fallback;
    // Only text is checked here; a number that is already a double cannot overflow the reader.
    if (value.isString() && hasExponentTooLongForTheReader (value.toString()))
        return fallback;
    const double number = value;
    return std::isfinite (number) ? number : fallback;
}

float floatOf (const juce::var& value, float fallback)
{
    const double number = doubleOf (value, double (fallback));
    // Clamping keeps a finite double beyond float's range from becoming infinity: 1e300 gives
    // FLT_MAX.
    return float (std::clamp (number, double (-FLT_MAX), double (FLT_MAX)));
}

} // namespace ostinel
