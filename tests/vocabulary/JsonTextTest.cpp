/*
 * Checks parseJson, which returns a void value for text it refuses, and Vocabulary objects built
 * from such text. A table of cases marks the edge of what is refused: nesting past sixteen
 * brackets, integer parts of nineteen digits or more, ten-digit exponents, and some byte
 * sequences. Digits and brackets inside strings never count toward these limits. Other cases check
 * that escaped UTF-16 halves are joined, and that a refused dictionary leaves the Vocabulary
 * defaults.
 */
#include "vocabulary/JsonText.h"
#include "vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST (JsonText, RefusesOnlyWhatTheFrameworksReaderCannotTakeSafely)
{
    // Seventeen copies of a two-byte sequence, one more than the sixteen-deep nesting accepted
    // below; all 34 bytes are passed to fromUTF8.
    std::string overlongBrackets;
    for (int i = 0; i < 17; ++i)
        overlongBrackets += "\xc1\x9b";

    struct Case
    {
        const char* name;
        juce::String text;
        bool read;
    };
    // Each case gives its text and whether parseJson must return a value (true) or refuse it.
    // Limits come in pairs, sixteen against seventeen brackets and eighteen against nineteen
    // digits, and the same runs inside a quoted string are accepted.
    const Case cases[] = {
        { "a flat object", R"({"a": 1, "b": [2, 3.5]})", true },
        { "sixteen brackets deep", juce::String::repeatedString ("[", 16) + juce::String::repeatedString ("]", 16), true },
        { "seventeen brackets deep", juce::String::repeatedString ("[", 17) + juce::String::repeatedString ("]", 17), false },
        { "brackets inside a string", "[\"" + juce::String::repeatedString ("[", 100) + "\"]", true },
        { "an 18-digit integer", "[123456789012345678]", true },
        { "a 19-digit integer", "[1234567890123456789]", false },
        { "a negative 20-digit integer", "[-12345678901234567890]", false },
        { "a 20-digit integer part before a fraction", "[12345678901234567890.5]", false },
        { "many digits after the point", "[0.12345678901234567890123]", true },
        { "an exponent's many leading zeros", "[1e-0000000000000000000001]", true },
        { "a nine-digit exponent", "[1e-999999999]", true },
        { "a ten-digit exponent", "[1e7777777777]", false },
        { "many digits inside a string", "[\"12345678901234567890123\"]", true },
        { "a first byte of a character at the end", juce::String::fromUTF8 ("[\"\xf0", 3), false },
        { "overlong brackets, as the reader decodes them", juce::String::fromUTF8 (overlongBrackets.c_str(), 34), false },
        { "a negative number", "[-12.5, -3e-2]", true },
        { "a minus sign, a blank and a number", "[- 5]", true },
        // The reader takes whatever follows a minus sign as a digit and gathers the digits after it.
        { "a minus sign before a point", "[-.6999999999999999999999]", false },
        { "a minus sign before a letter", "[-x1]", false },
        { "a minus sign at the end", "[- ", false },
        { "a double quote in a single-quoted string", "['\"', " + juce::String::repeatedString ("[", 17) + "]", false },
        { "many digits inside a single-quoted string", "['12345678901234567890123']", true },
        // A first byte that decodes as zero ends the text's own byte count, not the reader.
        { "a broken character that decodes as zero", juce::String::fromUTF8 ("[-\xf0" "0, 1]", 7), false },
        // The reader would step over all four bytes from the broken first one, into the brackets.
        { "a broken character before the text", juce::String::fromUTF8 ("\xfb\"\xc5\xbc[1]", 8), false },
    };

    // A void result means the text was refused.
    for (const auto& c : cases)
        EXPECT_EQ (! ostinel::parseJson (c.text).isVoid(), c.read) << c.name;
}

TEST (JsonText, EscapedHalvesOfACharacterBeyondSixteenBitsAreJoined)
{
    // The escaped pair in p must come back as the single character 0x1f941. A low half with no
    // high half before it, or a high half followed by a plain letter, each become 0xfffd.
    const auto json = ostinel::parseJson (R"({"p": "a \ud83e\udd41 b", "q": ["\udc00x", {"r": "\ud83ey"}]})");
    EXPECT_EQ (json["p"].toString(), "a " + juce::String::charToString (static_cast<juce::juce_wchar> (0x1f941)) + " b");
    EXPECT_EQ (json["q"][0].toString(), juce::String::charToString (0xfffd) + "x") << "a lone half";
    EXPECT_EQ (json["q"][1]["r"].toString(), juce::String::charToString (0xfffd) + "y");
}

TEST (JsonText, ADictionaryTheReaderCannotTakeFallsBackToItsDefaults)
{
    // One hundred thousand unclosed brackets and a twenty-digit step both make the text refused.
    // The Odd scale is never loaded, and the single fallback Major scale remains.
    const ostinel::Vocabulary deep ("{\"scales\": [{\"name\": \"Odd\", \"steps\": [0, 3]}], \"x\": "
                                    + juce::String::repeatedString ("[", 100000) + "}");
    const ostinel::Vocabulary longNumber (R"({"scales": [{"name": "Odd", "steps": [0, 99999999999999999999]}]})");

    for (const auto* vocabulary : { &deep, &longNumber })
    {
        ASSERT_EQ (vocabulary->scales.size(), 1u);
        EXPECT_EQ (vocabulary->scales[0].name, "Major");
    }
}

} // namespace
