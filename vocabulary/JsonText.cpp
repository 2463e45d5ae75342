#include "vocabulary/JsonText.h"

namespace ostinel
{

namespace
{
constexpr int deepestNesting = 16;
constexpr int longestIntegerPart = 18;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Digits after a decimal point or an exponent mark are read as a double, which cannot overflow.
bool startsIntegerPart (juce::juce_wchar before, juce::juce_wchar beforeSign)
{
    const bool sign = before == '-' || before == '+';
    const auto mark = sign ? beforeSign : before;
    return mark != '.' && mark != 'e' && mark != 'E';
}

bool isSafeForTheReader (const juce::String& text)
{
    int depth = 0;
    int digits = 0;
    bool integerPart = false;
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
            if (digits++ == 0)
                integerPart = startsIntegerPart (before, beforeSign);
            if (integerPart && digits > longestIntegerPart)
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
