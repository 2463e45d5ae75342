/*
 * Tests the token tree that mutation works on. Notation is read into words, groups, alternations,
 * calls and modifiers, and printed back with normalised spacing. The tree can be tidied of
 * redundant brackets and rests, measured for complexity and depth, and queried for the operations'
 * needs. Some cases compile the text before and after printing to prove the print plays the same.
 * One test checks that very deep nesting is cut at a fixed limit.
 */
#include "mutation/TidyTokens.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenQueries.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include "language/Compiler.h"

#include <gtest/gtest.h>

using namespace quillmere;

namespace
{

// Read and print with no tidying in between, so the result shows what reading and printing alone
// change.
std::string reprint (std::string_view text)
{
    return printTokens (readTokens (text));
}

// Read, tidy and print, showing what tidying adds to a plain reprint.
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
    // children holds one list per part split by , or |, so [x x] has one child list of two steps.
    EXPECT_EQ (list[1].modifier, "*2");
    ASSERT_EQ (list[1].children.size(), 1u);
    EXPECT_EQ (list[2].kind, TokenKind::Alternation);
    EXPECT_TRUE (isRest (list[3]));
    EXPECT_TRUE (isHold (list[4]));
}

TEST (TokenTree, PrintsWithNormalisedSpacing)
{
    // Whitespace collapses to single blanks, and a comma or bar gets a blank after it. A group
    // mixing separators prints with its first one, so [a, b | c] becomes [a, b, c]. A stray ) is
    // dropped and an unclosed [ or < is closed, but an unclosed Euclidean modifier or call is kept
    // as written. A call's head is kept byte for byte, with one blank before its steps.
    const struct
    {
        const char* text;
        const char* printed;
    } cases[] = {
        {"x [x x]*2 <a b> ~ _", "x [x x]*2 <a b> ~ _"},
        {"  bd\t sn\n\r hh ", "bd sn hh"},
        {"[a,b]", "[a, b]"},
        {"[a|b]", "[a | b]"},
        {"[a, b | c]", "[a, b, c]"},
        {"[a | b, c]", "[a | b | c]"},
        {"bd(3,8)", "bd(3,8)"},
        {"every(4,rev,c3 d3)", "every(4,rev, c3 d3)"},
        {"x ~ swing(0.6, x*4) x", "x ~ swing(0.6, x*4) x"},
        {"rev(a b)*2", "rev(a b)*2"},
        {"rev( a  b )", "rev(a b)"},
        {"x^.", "x^."},
        {"x*2.", "x*2."},
        {"x?0.7 c3'maj%ud8:2 y@3!2 z!", "x?0.7 c3'maj%ud8:2 y@3!2 z!"},
        {"c3& e3", "c3& e3"},
        {"c3^0.5&. e3", "c3^0.5&. e3"},
        {"x ) y", "x y"},
        {"[x x", "[x x]"},
        {"<a b", "<a b>"},
        {"x(3,8", "x(3,8"},
        {"rev(a b", "rev(a b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (reprint (c.text), c.printed) << c.text;
}

// A step ends where the compiler's reading of its modifiers ends; what follows is the next
// word, and printing it after a blank must not cut a word the compiler read whole.
TEST (TokenTree, ModifiersEndWhereTheCompilerEndsThem)
{
    // Each pair is compiled before and after printing and compared over one cycle, so a split such
    // as c3'maj%w alk must fall where the compiler itself stopped reading.
    const struct
    {
        const char* text;
        const char* printed;
    } cases[] = {
        {"8'maj%udc8'maj%ud29", "8'maj%ud c8'maj%ud29"},
        {"c3'maj%walk", "c3'maj%w alk"},
        {"x%ua", "x%u a"},
        {"x%8.0 y", "x%8.0 y"},
        {"x%ud8. y", "x%ud8. y"},
        {"x!2.0 y", "x!2.0 y"},
        {"x?..5a", "x?.. 5a"},
        {"x^..5c", "x^.. 5c"},
        {"x?.5 y^.5", "x?.5 y^.5"},
        {"x*2y", "x*2 y"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (reprint (c.text), c.printed) << c.text;
        const auto before = compile (c.text, wordLanes());
        const auto after = compile (c.printed, wordLanes());
        ASSERT_TRUE (before.ok) << c.text << ": " << before.message;
        ASSERT_TRUE (after.ok) << c.printed << ": " << after.message;
        EXPECT_TRUE (before.pattern.sameAs (after.pattern, 1)) << c.text;
    }
}

TEST (TokenTree, ReadsACallsLastArgumentAsSteps)
{
    // A call is one token whose word is its head, up to and including the blank before its last
    // argument; that argument is its only child list. A parenthesised pair right after a word is
    // instead that word's modifier.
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
    // Brackets around one step are dropped and the modifier moves out, so [bd]*2 becomes bd*2.
    // All-rest groups and stacks become ~, a stack loses repeated or all-rest layers, and a rest
    // loses its modifier. A lone step with its own modifier, a choice between equal words, a
    // call's argument and a glide keep their brackets.
    const struct
    {
        const char* text;
        const char* tidied;
    } cases[] = {
        {"[~ ~]", "~"},         {"[bd, bd]", "bd"},      {"[bd, ~ ~]", "bd"}, {"<[bd]>", "bd"},     {"[]", "~"},
        {"~*2", "~"},           {"[bd]*2", "bd*2"},      {"<sn>", "sn"},      {"[bd*2]", "[bd*2]"}, {"[~, ~]", "~"},
        {"[a | a]", "[a | a]"}, {"[a, b, a]", "[a, b]"}, {"<~ _>", "~"},      {"rev(~)", "rev(~)"}, {"[[a]]*2", "a*2"},
        {"[c3&]", "[c3&]"},     {"c3& e3", "c3& e3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (tidied (c.text), c.tidied) << c.text;
}

TEST (TokenTree, MeasuresTrees)
{
    // A step at depth d weighs d + 1, rests and holds weigh nothing, and a call nests like a
    // group. So [x [x x]] weighs 1 + 2 + 2 + 3 + 3 = 11, and x*2 weighs 2.
    const struct
    {
        const char* text;
        int complexity;
        int depth;
    } cases[] = {
        {"x x x x", 4, 0},
        {"x*2", 2, 0},
        {"[x x]", 5, 1},
        {"[x [x x]]", 11, 2},
        {"bd ~ sn _", 2, 0},
        {"a [b [c d]]", 1 + 1 + 2 + 2 + 3 + 3, 2},
        {"a [b [c [d e]]]", 1 + 1 + 2 + 2 + 3 + 3 + 4 + 4, 3},
        {"rev(a b)", 1 + 2 + 2, 1},
    };
    for (const auto& c : cases)
    {
        const TokenList list = readTokens (c.text);
        EXPECT_EQ (complexity (list), c.complexity) << c.text;
        EXPECT_EQ (nestingDepth (list), c.depth) << c.text;
    }
}

TEST (TokenTree, KeepsGlidesThroughReadingTidyingAndPrinting)
{
    // & is read as a modifier after a word or a closing bracket, and tidying keeps it.
    TokenList list = readTokens ("c3& e3 [g3&:2 ~]&");
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].word, "c3");
    EXPECT_EQ (list[0].modifier, "&");
    EXPECT_EQ (list[2].modifier, "&");
    tidyTokens (list);
    EXPECT_EQ (printTokens (list), "c3& e3 [g3&:2 ~]&");
}

TEST (TokenTree, AnswersTheQueriesOfMutation)
{
    MutateOptions options;
    // degreeOf decides what counts as pitched. Here only two-letter words starting with c count,
    // and the words it gives -100000 are not collected. With default options nothing is collected.
    options.degreeOf = [] (std::string_view word) { return word.size() == 2 && word[0] == 'c' ? 0 : -100000; };

    TokenList list = readTokens ("bd c3 [~ c4 every(2,rev, c3 _)] <sn [a | b]> rev(x) every(2,rev, y)");
    // Words come in reading order through groups, alternations, stacks and call arguments, with
    // repeats kept. callHeads lists each distinct head once, in the order first seen.
    EXPECT_EQ (collectWords (list), (std::vector<std::string>{"bd", "c3", "c4", "c3", "sn", "a", "b", "x", "y"}));
    EXPECT_EQ (callHeads (list), (std::vector<std::string>{"every(2,rev, ", "rev("}));
    EXPECT_TRUE (hasChoiceGroup (list));
    EXPECT_FALSE (hasChoiceGroup (readTokens ("[a, b] [a]")));
    // A bar makes a choice group even with an empty side, and a comma stack does not.
    EXPECT_TRUE (hasChoiceGroup (readTokens ("[a |]")));

    const auto pitched = collectPitched (list, options);
    ASSERT_EQ (pitched.size(), 3u);
    EXPECT_EQ (pitched[1]->word, "c4");
    EXPECT_TRUE (collectPitched (list, MutateOptions{}).empty());

    std::string steps;
    // Steps are listed in reading order with their depth. A call's own token is never listed, only
    // its argument's steps, one level deeper.
    for (const StepRef& step : collectSteps (list))
    {
        printToken (step.token(), steps);
        steps += "@" + std::to_string (step.depth) + " ";
    }
    EXPECT_EQ (steps, "bd@0 c3@0 [~ c4 every(2,rev, c3 _)]@0 ~@1 c4@1 c3@2 _@2 <sn [a | b]>@0 sn@1 [a | b]@1 a@2 b@2 "
                      "x@1 y@1 ");

    // Rests and holds at any depth, in alternations or inside a call, make an all-rest tree, and
    // so does an empty text.
    EXPECT_TRUE (isAllRests (readTokens ("~ _ [~ <_>] rev(~)")));
    EXPECT_TRUE (isAllRests (readTokens ("")));
    EXPECT_FALSE (isAllRests (readTokens ("~ [~ x]")));
}

TEST (TokenTree, StopsAtTheCompilersNestingLimit)
{
    // Each text nests far past 128 levels in its own way: brackets, alternations, calls, an
    // unclosed mix, and bare parentheses before or after a word. Reading caps the nesting at 128,
    // and what was read then tidies, prints and measures within the bounds checked below.
    const int deep = 10000;
    const std::string texts[] = {
        std::string (deep, '[') + "x" + std::string (deep, ']'),
        std::string (deep, '<') + "x" + std::string (deep, '>'),
        [&]
        {
            std::string t;
            for (int i = 0; i < deep; ++i)
                t += "rev(";
            return t + "x" + std::string (deep, ')');
        }(),
        [&]
        {
            std::string t;
            for (int i = 0; i < deep; ++i)
                t += i % 3 == 0 ? "[a " : i % 3 == 1 ? "<b " : "every(2,rev, ";
            return t;
        }(),
        std::string (deep, '(') + "x",
        "x" + std::string (deep, '('),
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substr (0, 20));
        TokenList list = readTokens (text);
        EXPECT_LE (nestingDepth (list), 128);
        tidyTokens (list);
        const std::string printed = printTokens (list);
        EXPECT_LE (printed.size(), text.size() + 2 * 128);
        EXPECT_LE (nestingDepth (readTokens (printed)), 128);
        EXPECT_GE (complexity (list), 0);
        EXPECT_LE (collectSteps (list).size(), 2u * 129u);
    }

    // A tree that operations made deeper still prints, tidies and measures within bounds.
    TokenList deepest = readTokens (texts[0]);
    // Four hand-made groups wrap the capped tree, going past what reading allows. The print must
    // still hold exactly 129 opening brackets, and tidying must still return.
    for (int i = 0; i < 4; ++i)
    {
        Token outer;
        outer.kind = TokenKind::Group;
        outer.children.push_back (std::move (deepest));
        deepest = {std::move (outer)};
    }
    EXPECT_LE (nestingDepth (deepest), 129);
    const std::string printed = printTokens (deepest);
    EXPECT_EQ (std::count (printed.begin(), printed.end(), '['), 129);
    tidyTokens (deepest);
}

TEST (TokenTree, KeepsHugeNumbersByteForByte)
{
    // Numbers too large for the usual integer types are kept as written text, not parsed and
    // rewritten.
    const char* text = "x*99999999999999999999 y!4294967296 z@100000000000.5 w(99999999999,8) v%ud99999999999";
    EXPECT_EQ (reprint (text), text);
}
