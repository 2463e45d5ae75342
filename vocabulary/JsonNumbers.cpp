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
        return number >= double (INT_MAX) ? INT_MAX : number > double (INT_MIN) ? int (number) : INT_MIN;
    }
    if (value.isInt64())
        return int (std::clamp<juce::int64> (value, INT_MIN, INT_MAX));
    return value;
}

float floatOf (const juce::var& value, float fallback)
{
    const double number = value;
    if (! std::isfinite (number))
        return fallback;
    return float (std::clamp (number, double (-FLT_MAX), double (FLT_MAX)));
}

} // namespace ostinel
