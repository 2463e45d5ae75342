#include "vocabulary/JsonText.h"

#include <cstring>
#include <limits>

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
    // The reader steps over a broken character by its first byte alone, so it and this check
    // would part ways, and it could step past the text's end. The bytes are counted as stored:
    // the text's own count stops at a broken character that decodes as zero.
    const char* bytes = text.toRawUTF8();
    const auto length = std::strlen (bytes);
    if (length > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (length)))
        return false;

    int depth = 0;
    int digits = 0;
    auto run = DigitRun::integerPart;
    juce::juce_wchar quote = 0; // the quote of the string being read
    bool escaped = false;
    bool afterMinus = false; // only blanks since a minus sign
    juce::juce_wchar before = 0, beforeSign = 0;

    // Read as the framework's reader reads. Outside a string, a quote of either kind either opens
    // one or ends the reading, and so does a minus sign a number.
    for (auto reader = text.getCharPointer();;)
    {
        // The reader takes even the text's end as the digit after a minus sign, and reads on past it.
        const auto c = reader.getAndAdvance();
        if (c == 0)
            return ! afterMinus;

        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        // After a minus sign the reader takes whatever comes next as a digit and goes on gathering.
        else if (afterMinus && ! isDigit (c) && ! juce::CharacterFunctions::isWhitespace (c))
            return false;
        else if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > deepestNesting)
            return false;
        else if (c == ']' || c == '}')
            --depth;

        afterMinus = quote == 0 && (c == '-' || (afterMinus && juce::CharacterFunctions::isWhitespace (c)));

        if (quote == 0 && isDigit (c))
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
}

bool isHighSurrogate (juce::juce_wchar c)
{
    return c >= 0xd800 && c <= 0xdbff;
}

bool isLowSurrogate (juce::juce_wchar c)
{
    return c >= 0xdc00 && c <= 0xdfff;
}

// The framework writes a character beyond 16 bits as two escaped UTF-16 halves and reads each half
// back as a character of its own, which is not UTF-8: a pattern with an emoji in its comment would
// come back broken. The halves are joined again; a half without its partner becomes U+FFFD.
juce::String withSurrogatesJoined (const juce::String& text)
{
    bool hasSurrogate = false;
    for (auto reader = text.getCharPointer(); ! reader.isEmpty() && ! hasSurrogate;)
    {
        const auto c = reader.getAndAdvance();
        hasSurrogate = isHighSurrogate (c) || isLowSurrogate (c);
    }
    if (! hasSurrogate)
        return text;

    juce::String joined;
    for (auto reader = text.getCharPointer(); ! reader.isEmpty();)
    {
        auto c = reader.getAndAdvance();
        if (isHighSurrogate (c) && isLowSurrogate (*reader))
            c = 0x10000 + ((c - 0xd800) << 10) + (reader.getAndAdvance() - 0xdc00);
        else if (isHighSurrogate (c) || isLowSurrogate (c))
            c = 0xfffd;
        joined += juce::String::charToString (c);
    }
    return joined;
}

juce::var withSurrogatesJoined (const juce::var& value)
{
    if (value.isString())
        return withSurrogatesJoined (value.toString());
    if (auto* array = value.getArray())
        for (auto& element : *array)
            element = withSurrogatesJoined (element);
    if (auto* object = value.getDynamicObject())
        for (int i = 0; i < object->getProperties().size(); ++i)
            if (auto* property = object->getProperties().getVarPointerAt (i))
                *property = withSurrogatesJoined (*property);
    return value;
}
} // namespace

juce::var parseJson (const juce::String& text)
{
    return isSafeForTheReader (text) ? withSurrogatesJoined (juce::JSON::parse (text)) : juce::var();
}

} // namespace ostinel
