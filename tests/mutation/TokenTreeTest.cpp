#include "mutation/TidyTokens.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{

std::string reprint (std::string_view text)
{
    return printTokens (readTokens (text));
}

std::string tidied (std::string_view text)
{
    TokenList list = readTokens (text);
    tidyTokens (list);
    return printTokens (list);
}

} // namespace

TEST (TokenTree, ReadsEachKindOfStep)
{
    const TokenList list = readTokens ("x [x x]*2 <a b> ~ _");
    ASSERT_EQ (list.size(), 5u);
    EXPECT_EQ (list[0].kind, TokenKind::Word);
    EXPECT_EQ (list[1].kind, TokenKind::Group);
    EXPECT_EQ (list[1].modifier, "*2");
    ASSERT_EQ (list[1].children.size(), 1u);
    EXPECT_EQ (list[2].kind, TokenKind::Alternation);
    EXPECT_TRUE (isRest (list[3]));
    EXPECT_TRUE (isHold (list[4]));
}

TEST (TokenTree, PrintsWithNormalisedSpacing)
{
    const struct
    {
        const char* text;
        const char* printed;
    } cases[] = {
        { "x [x x]*2 <a b> ~ _", "x [x x]*2 <a b> ~ _" },
        { "  bd\t sn\n\r hh ", "bd sn hh" },
        { "[a,b]", "[a, b]" },
        { "[a|b]", "[a | b]" },
        { "[a, b | c]", "[a, b, c]" },
        { "[a | b, c]", "[a | b | c]" },
        { "bd(3,8)", "bd(3,8)" },
        { "every(4,rev,c3 d3)", "every(4,rev, c3 d3)" },
        { "x ~ swing(0.6, x*4) x", "x ~ swing(0.6, x*4) x" },
        { "rev(a b)*2", "rev(a b)*2" },
        { "rev( a  b )", "rev(a b)" },
        { "x^.", "x^." },
        { "x*2.", "x*2." },
        { "x?0.7 c3'maj%ud8:2 y@3!2 z!", "x?0.7 c3'maj%ud8:2 y@3!2 z!" },
        { "c3& e3", "c3& e3" },
        { "c3^0.5&. e3", "c3^0.5&. e3" },
        { "x ) y", "x y" },
        { "[x x", "[x x]" },
        { "<a b", "<a b>" },
        { "x(3,8", "x(3,8" },
        { "rev(a b", "rev(a b" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reprint (c.text), c.printed) << c.text;
}

TEST (TokenTree, ReadsACallsLastArgumentAsSteps)
{
    const TokenList list = readTokens ("every(4,rev,c3 d3)");
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].kind, TokenKind::Call);
    EXPECT_EQ (list[0].word, "every(4,rev, ");
    ASSERT_EQ (list[0].children.size(), 1u);
    EXPECT_EQ (printTokens (list[0].children[0]), "c3 d3");

    const TokenList nested = readTokens ("off(0.25, [a, rev(b c)])");
    ASSERT_EQ (nested.size(), 1u);
    EXPECT_EQ (nested[0].word, "off(0.25, ");
    EXPECT_EQ (printTokens (nested), "off(0.25, [a, rev(b c)])");

    EXPECT_EQ (readTokens ("bd(3,8)")[0].modifier, "(3,8)");
}

TEST (TokenTree, TidiesBracketsAndRests)
{
    const struct
    {
        const char* text;
        const char* tidied;
    } cases[] = {
        { "[~ ~]", "~" },     { "[bd, bd]", "bd" },         { "[bd, ~ ~]", "bd" },     { "<[bd]>", "bd" },
        { "[]", "~" },        { "~*2", "~" },               { "[bd]*2", "bd*2" },      { "<sn>", "sn" },
        { "[bd*2]", "[bd*2]" }, { "[~, ~]", "~" },          { "[a | a]", "[a | a]" }, { "[a, b, a]", "[a, b]" },
        { "<~ _>", "~" },     { "rev(~)", "rev(~)" },       { "[[a]]*2", "a*2" },      { "[c3&]", "[c3&]" },
        { "c3& e3", "c3& e3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tidied (c.text), c.tidied) << c.text;
}

TEST (TokenTree, MeasuresTrees)
{
    const struct
    {
        const char* text;
        int complexity;
        int depth;
    } cases[] = {
        { "x x x x", 4, 0 },       { "x*2", 2, 0 },          { "[x x]", 5, 1 },
        { "[x [x x]]", 11, 2 },    { "bd ~ sn _", 2, 0 },    { "a [b [c d]]", 1 + 1 + 2 + 2 + 3 + 3, 2 },
        { "a [b [c [d e]]]", 1 + 1 + 2 + 2 + 3 + 3 + 4 + 4, 3 },
        { "rev(a b)", 1 + 2 + 2, 1 },
    };
    for (const auto& c : cases)
    {
        const TokenList list = readTokens (c.text);
        EXPECT_EQ (complexity (list), c.complexity) << c.text;
        EXPECT_EQ (nestingDepth (list), c.depth) << c.text;
    }
}
