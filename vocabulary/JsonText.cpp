#include "vocabulary/JsonText.h"

namespace ostinel
{

namespace
{
constexpr int deepestNesting = 16;
// The reader gathers an integer part into a 64-bit integer and an exponent into an int; digits
// after a decimal point only scale a double.
constexpr int longestIntegerPart = 18;
constexpr int longestExponent = 9;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

enum class DigitRun
{
    integerPart,
    fraction,
    exponent
};

DigitRun runAfter (juce::juce_wchar before, juce::juce_wchar beforeSign)
{
    const bool sign = before == '-' || before == '+';
    const auto mark = sign ? beforeSign : before;
    if (mark == '.')
        return DigitRun::fraction;
    return mark == 'e' || mark == 'E' ? DigitRun::exponent : DigitRun::integerPart;
}

bool isSafeForTheReader (const juce::String& text)
{
    int depth = 0;
    int digits = 0;
    auto run = DigitRun::integerPart;
    bool inString = false;
    bool escaped = false;
    juce::juce_wchar before = 0, beforeSign = 0;

    // Read as the framework's reader reads, which also steps safely over bytes that are not UTF-8.
    for (auto reader = text.getCharPointer();;)
    {
        const auto c = reader.getAndAdvance();
        if (c == 0)
            break;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > deepestNesting)
            return false;
        else if (c == ']' || c == '}')
            --depth;

        if (! inString && isDigit (c))
        {
            if (digits == 0 && ! isDigit (before))
                run = runAfter (before, beforeSign);
            // An exponent's leading zeros add nothing to it.
            if (run != DigitRun::exponent || digits > 0 || c != '0')
                ++digits;
            if ((run == DigitRun::integerPart && digits > longestIntegerPart)
                || (run == DigitRun::exponent && digits > longestExponent))
                return false;
        }
        else
            digits = 0;

        beforeSign = before;
        before = c;
    }
    return true;
}
} // namespace

juce::var parseJson (const juce::String& text)
{
    return isSafeForTheReader (text) ? juce::JSON::parse (text) : juce::var();
}

} // namespace ostinel
