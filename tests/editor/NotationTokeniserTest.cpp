/*
 * Checks how NotationTokeniser classifies pattern notation by running it over a juce::CodeDocument
 * the way the code editor does, then comparing each non-blank token and its type with an expected
 * list. A table of cases covers the vocabulary, the punctuation and the places where the same
 * characters change type with context. Further tests cover words passed in through definedNames,
 * the rule that a number must follow its sign directly, and the order and chosen colours of the
 * default colour scheme.
 */
#include "editor/NotationTokeniser.h"
#include "editor/NotationColours.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Type = NotationTokeniser::TokenType;
using Tokens = std::vector<std::pair<std::string, int>>;

// Reads the text the way the code editor does: token after token from the start.
Tokens tokenise (const juce::String& text, std::vector<std::string> definedNames = {})
{
    juce::CodeDocument document;
    document.replaceAllContent (text);
    // A fresh document and tokeniser are built for each call, so no state carries from one case to
    // the next, and definedNames is set before the first token is read.
    NotationTokeniser tokeniser;
    tokeniser.definedNames = std::move (definedNames);

    Tokens tokens;
    juce::CodeDocument::Iterator source (document);
    while (! source.isEOF())
    {
        // Each token is the span the iterator moved over during one readNextToken call. Trimming
        // drops any whitespace the tokeniser took in with the token, and a span that is all blank
        // is skipped, so the expected lists never hold blanks.
        const auto start = source.getPosition();
        const auto type = tokeniser.readNextToken (source);
        const auto token = document.getTextBetween ({document, start}, {document, source.getPosition()}).trim();
        if (token.isNotEmpty())
            tokens.emplace_back (token.toStdString(), type);
    }
    return tokens;
}

// One input line and the trimmed text and type of every token it must yield, in order.
struct TokenCase
{
    const char* text;
    Tokens expected;
};

TEST (NotationTokeniser, ClassifiesEveryTokenOfTheNotation)
{
    // Several cases show context deciding the type. A digit right after a sign such as /, *, !, @
    // or ( is a number, while a bare digit is a degree: the 8 after a comma, or the 1 in 1.5.
    // every is a verb with or without a blank before its bracket, but tempo in the same place
    // stays plain. A chord with a second quote suffix, an unknown suffix or no suffix at all is an
    // error.
    const TokenCase cases[] = {
        {"x/2 // two slashes run to the end",
         {{"x", Type::plain},
          {"/", Type::modifier},
          {"2", Type::number},
          {"// two slashes run to the end", Type::comment}}},
        {"x(3,8)",
         {{"x", Type::plain},
          {"(", Type::modifier},
          {"3", Type::number},
          {",", Type::bracket},
          {"8", Type::degree},
          {")", Type::modifier}}},
        {"x*2 ~ x!3",
         {{"x", Type::plain},
          {"*", Type::modifier},
          {"2", Type::number},
          {"~", Type::rest},
          {"x", Type::plain},
          {"!", Type::modifier},
          {"3", Type::number}}},
        {"every(4, rev, c3)",
         {{"every", Type::verb},
          {"(", Type::modifier},
          {"4", Type::number},
          {",", Type::bracket},
          {"rev", Type::plain},
          {",", Type::bracket},
          {"c3", Type::note},
          {")", Type::modifier}}},
        {"every (4, x)",
         {{"every", Type::verb},
          {"(", Type::modifier},
          {"4", Type::number},
          {",", Type::bracket},
          {"x", Type::plain},
          {")", Type::modifier}}},
        {"tempo(2, x)",
         {{"tempo", Type::plain},
          {"(", Type::modifier},
          {"2", Type::number},
          {",", Type::bracket},
          {"x", Type::plain},
          {")", Type::modifier}}},
        {"riff = c3 e3", {{"riff", Type::name}, {"=", Type::modifier}, {"c3", Type::note}, {"e3", Type::note}}},
        {"c3+ c3-- bd+ - -2 7+",
         {{"c3+", Type::note},
          {"c3--", Type::note},
          {"bd+", Type::drum},
          {"-", Type::plain},
          {"-2", Type::degree},
          {"7+", Type::degree}}},
        {"1.5 x@2.5",
         {{"1", Type::degree},
          {".", Type::modifier},
          {"5", Type::number},
          {"x", Type::plain},
          {"@", Type::modifier},
          {"2.5", Type::number}}},
        {"k h s c e cb x BD bd",
         {{"k", Type::drum},
          {"h", Type::drum},
          {"s", Type::drum},
          {"c", Type::note},
          {"e", Type::note},
          {"cb", Type::drum},
          {"x", Type::plain},
          {"BD", Type::plain},
          {"bd", Type::drum}}},
        {"c3'maj7 c3'maj7'drop2 c3'maj7'inv1 c3'mja c3'",
         {{"c3'maj7", Type::chord},
          {"c3'maj7'drop2", Type::error},
          {"c3'maj7'inv1", Type::error},
          {"c3'mja", Type::error},
          {"c3'", Type::error}}},
        {"c3'maj%ud8", {{"c3'maj", Type::chord}, {"%ud8", Type::modifier}}},
        {"[bd _ sn] <hh ~> | x & y;z",
         {{"[", Type::bracket},
          {"bd", Type::drum},
          {"_", Type::rest},
          {"sn", Type::drum},
          {"]", Type::bracket},
          {"<", Type::bracket},
          {"hh", Type::drum},
          {"~", Type::rest},
          {">", Type::bracket},
          {"|", Type::bracket},
          {"x", Type::plain},
          {"&", Type::modifier},
          {"y;z", Type::plain}}},
        {"caf\xc3\xa9 x", {{"caf\xc3\xa9", Type::plain}, {"x", Type::plain}}},
    };

    // The input text is streamed with a failure so the failing row of the table can be found.
    for (const auto& c : cases)
        EXPECT_EQ (tokenise (juce::String::fromUTF8 (c.text)), c.expected) << c.text;
}

TEST (NotationTokeniser, DefinedNamesAreNamesWhereverTheyStand)
{
    const auto text = "riff riff x";
    // The same text is read twice. With riff in definedNames every occurrence is a name; without
    // it, riff is plain like any word the vocabulary does not know.
    EXPECT_EQ (tokenise (text, {"riff"}), (Tokens{{"riff", Type::name}, {"riff", Type::name}, {"x", Type::plain}}));
    EXPECT_EQ (tokenise (text), (Tokens{{"riff", Type::plain}, {"riff", Type::plain}, {"x", Type::plain}}));

    // Case matters, as it does for the drum words.
    EXPECT_EQ (tokenise ("Riff", {"riff"}), (Tokens{{"Riff", Type::plain}}));
    // A defined name wins over the vocabulary.
    EXPECT_EQ (tokenise ("bd", {"bd"}), (Tokens{{"bd", Type::name}}));
}

TEST (NotationTokeniser, NumbersStandRightAfterTheirSign)
{
    // A blank or a line break before the digits makes them a word again.
    EXPECT_EQ (tokenise ("x*\n2"), (Tokens{{"x", Type::plain}, {"*", Type::modifier}, {"2", Type::degree}}));
    // Once a number has started after its sign, further dots stay inside it, so 2.5.1 is one
    // number token. The bare 1.5 in the table instead splits into a degree, a modifier and a
    // number.
    EXPECT_EQ (tokenise ("x*2.5.1"), (Tokens{{"x", Type::plain}, {"*", Type::modifier}, {"2.5.1", Type::number}}));
}

TEST (NotationTokeniser, ColourSchemeHoldsEveryTypeInOrder)
{
    NotationTokeniser tokeniser;
    // The scheme's types are indexed by TokenType value, so the names must follow the enum's order
    // for the colour checks below to read the right entries.
    const auto scheme = tokeniser.getDefaultColourScheme();

    const char* names[] = {"Plain",    "Note",   "Drum",    "Degree", "Chord", "Rest", "Bracket",
                           "Modifier", "Number", "Comment", "Name",   "Verb",  "Error"};
    // ASSERT ends the test if the count differs, so the loops below never index past the end of
    // scheme.types.
    ASSERT_EQ (scheme.types.size(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (scheme.types[i].name, names[i]);

    const std::pair<int, juce::uint32> colours[] = {
        {Type::plain, Palette::ink.getARGB()},
        {Type::degree, 0xff9689ff},  // violet brightened by 0.25
        {Type::chord, 0xffffba21},   // amber brightened by 0.15
        {Type::bracket, 0x8cf2efea}, // ink at alpha byte 0x8c
        {Type::number, 0xff9b99a3},  // muted brightened by 0.3
        {Type::verb, 0xff7fd4c1},
        {Type::error, Palette::alert.getARGB()},
    };
    // Each listed type's colour is compared as a packed ARGB value, either against a Palette
    // colour or against a literal, and a failure names the type.
    for (const auto& [type, argb] : colours)
        EXPECT_EQ (scheme.types[type].colour.getARGB(), argb) << names[type];
}
} // namespace
