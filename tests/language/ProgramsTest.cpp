/*
 * Tests scanLines, which finds definition lines and comment ranges in source text, and compile.
 * The compile tests cover texts with no steps, the order of the word callbacks, single resolution
 * of a definition, scoping by line order, error positions and messages, and callbacks outliving
 * their options. Word callbacks record what the compiler asks for, so the tests can check which
 * words are resolved as plain words and in what order.
 */
#include "language/Compiler.h"
#include "language/Outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere
{
namespace
{

// Each definition is a name, the offset where the name starts, and the value's start and end
// offsets. Comments are start and end offsets into the text.
struct OutlineCase
{
    std::string text;
    std::vector<DefinitionLine> definitions;
    std::vector<CommentRange> comments;
};

TEST (ScanLines, FindsDefinitionsAndComments)
{
    // In "a == b" only the first "=" splits, so the value runs from offset 3 to 6. A name starting
    // with a digit, or two words before "=", is no definition. A comment ends before its newline
    // and cuts the value short: in "a = x // c" the value ends at 6, where the comment starts. A
    // lone "/" is not a comment.
    const OutlineCase cases[] = {
        { "riff = c3 e3", { { "riff", 0, 6, 12 } }, {} },
        { "riff=c3", { { "riff", 0, 5, 7 } }, {} },
        { "  _x\t= y", { { "_x", 2, 6, 8 } }, {} },
        { "a == b", { { "a", 0, 3, 6 } }, {} },
        { "1a = x\na b = c\nx", {}, {} },
        { "x // c\ny", {}, { { 2, 6 } } },
        { "a = x // c\n//", { { "a", 0, 3, 6 } }, { { 6, 10 }, { 11, 13 } } },
        { "b // a = x", {}, { { 2, 10 } } },
        { "/", {}, {} },
        { "", {}, {} },
    };
    for (const auto& c : cases)
    {
        const auto outline = scanLines (c.text);
        ASSERT_EQ (outline.definitions.size(), c.definitions.size()) << c.text;
        for (size_t i = 0; i < c.definitions.size(); ++i)
        {
            EXPECT_EQ (outline.definitions[i].name, c.definitions[i].name) << c.text;
            EXPECT_EQ (outline.definitions[i].nameStart, c.definitions[i].nameStart) << c.text;
            EXPECT_EQ (outline.definitions[i].valueStart, c.definitions[i].valueStart) << c.text;
            EXPECT_EQ (outline.definitions[i].valueEnd, c.definitions[i].valueEnd) << c.text;
        }
        ASSERT_EQ (outline.comments.size(), c.comments.size()) << c.text;
        for (size_t i = 0; i < c.comments.size(); ++i)
        {
            EXPECT_EQ (outline.comments[i].start, c.comments[i].start) << c.text;
            EXPECT_EQ (outline.comments[i].end, c.comments[i].end) << c.text;
        }
    }
}

TEST (Compile, TextsWithoutStepsGiveAnEmptyPattern)
{
    // Blank text, comments and definitions that nothing uses all compile as a success with an
    // empty pattern, error position 0 and no message.
    for (const char* text : { "", "  \n\t", "// nothing yet", "a = x", "a = x // later\n// more" })
    {
        const auto result = compile (text, ParseOptions());
        EXPECT_TRUE (result.ok) << text;
        EXPECT_TRUE (result.pattern.isEmpty()) << text;
        EXPECT_EQ (result.errorPosition, 0u);
        EXPECT_EQ (result.message, "");
    }
}

TEST (Compile, ASuccessHasSeedZeroAndNoMessage)
{
    // The alternation of two sped up twice plays both choices in each cycle, so the period is 1.
    const auto result = compile ("a = x y\n<a [a, z]>*2", ParseOptions());
    ASSERT_TRUE (result.ok);
    EXPECT_FALSE (result.pattern.isEmpty());
    EXPECT_EQ (result.pattern.seed, 0u);
    EXPECT_EQ (result.message, "");
    EXPECT_EQ (result.pattern.period(), 1);
}

TEST (Compile, ResolvesEachPlainWordWithCheckThenVoicingThenPitches)
{
    std::vector<std::string> calls;
    ParseOptions options;
    options.checkWord = [&] (std::string_view w) { calls.push_back ("check " + std::string (w)); return std::string(); };
    options.voicingCode = [&] (std::string_view w) { calls.push_back ("voicing " + std::string (w)); return 5; };
    options.pitchWords = [&] (std::string_view w)
    {
        calls.push_back ("pitches " + std::string (w));
        return std::vector<int> { 60, 64, 67 };
    };

    const auto result = compile ("c3'maj", options);
    ASSERT_TRUE (result.ok);
    // The order is fixed: checkWord first, then voicingCode, then pitchWords, each with the whole
    // word including its suffix.
    EXPECT_EQ (calls, (std::vector<std::string> { "check c3'maj", "voicing c3'maj", "pitches c3'maj" }));

    EventList events (8);
    result.pattern.render (0, events);
    // One word resolving to three pitches gives three simultaneous events, each carrying the
    // voicing code.
    ASSERT_EQ (events.count, 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (events[i].start, 0.0);
        EXPECT_EQ (events[i].voicing, 5);
    }
    EXPECT_EQ (events[2].pitch, 67);
}

TEST (Compile, BuildsADefinitionOnceAndSharesIt)
{
    int resolved = 0;
    ParseOptions options;
    options.pitchWords = [&] (std::string_view) { ++resolved; return std::vector<int> { 1 }; };

    // a is used five times, yet pitchWords runs once, so the built definition is shared.
    const auto result = compile ("a = x\n[a, a] a!3", options);
    ASSERT_TRUE (result.ok);
    EXPECT_EQ (resolved, 1);
}

TEST (Compile, AWordIsADefinitionOnlyAfterItsLine)
{
    const auto many = []
    {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "d" + std::to_string (i) + " = w" + std::to_string (i % 3) + "\n";
        // 1000 definitions test the lookup at scale. d1000 was never defined and e is no
        // definition, so both reach pitchWords as plain words.
        return text + "d999 d0 d500 d1000 e";
    };
    const struct
    {
        std::string text;
        std::vector<std::string> plainWords; // in the order the parser resolves them
    } cases[] = {
        { "a = a x\na", { "a", "x" } },                 // its own name is a plain word inside it
        { "b = a\na = x\nb a", { "a", "x" } },         // a later line's name too
        { "ab = x\na = y\na ab abc", { "x", "y", "abc" } },
        { "c3 = x\nc3 d3", { "x", "d3" } },             // a definition hides a note of its name
        { many(), [] {
              std::vector<std::string> words;
              for (int i = 0; i < 1000; ++i)
                  words.push_back ("w" + std::to_string (i % 3));
              words.insert (words.end(), { "d1000", "e" });
              return words;
          }() },
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> resolved;
        ParseOptions options;
        options.pitchWords = [&] (std::string_view w)
        {
            resolved.emplace_back (w);
            return std::vector<int> { 1 };
        };
        const auto result = compile (c.text, options);
        EXPECT_TRUE (result.ok) << c.text.substr (0, 40) << ": " << result.message;
        EXPECT_EQ (resolved, c.plainWords) << c.text.substr (0, 40);
    }
}

TEST (Compile, ReportsTheWordChecksRefusalAtTheWord)
{
    ParseOptions options;
    options.checkWord = [] (std::string_view w) { return w == "zz" || w == "rev" ? "no " + std::string (w) : ""; };

    const struct
    {
        const char* text;
        size_t position;
        const char* message;
    } cases[] = {
        { "x zz", 2, "no zz" },
        { "a = [x zz]", 7, "no zz" },
        { "x rev(y)", 2, "no rev" },             // a function word that opens a call
        { "every(2, rev, x)", 9, "no rev" },     // the change word, where it stands
        { "x off(0.5, rev, y)", 2, "no rev" },   // off's change word, at off itself
        { "off(0.5, rev x)", 9, "no rev" },      // not a change word: a plain word of the pattern
    };
    for (const auto& c : cases)
    {
        const auto result = compile (c.text, options);
        EXPECT_FALSE (result.ok) << c.text;
        EXPECT_EQ (result.errorPosition, c.position) << c.text;
        EXPECT_EQ (result.message, c.message) << c.text;
    }
}

TEST (Compile, StopsAtAFailingDefinition)
{
    int resolved = 0;
    ParseOptions options;
    options.pitchWords = [&] (std::string_view) { ++resolved; return std::vector<int> { 1 }; };

    // x*0 fails at offset 6, the 0. Only x had been resolved, so compiling stops before the lines
    // for b and z.
    const auto result = compile ("a = x*0\nb = y\nz", options);
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.errorPosition, 6u);
    EXPECT_EQ (resolved, 1);
}

TEST (Compile, KeepsTheCallbacksAliveInThePattern)
{
    CompileResult result;
    {
        ParseOptions options;
        options.degreeOfPitch = [] (int p) { return p; };
        options.pitchOfDegree = [] (int d) { return d; };
        // The options go out of scope before rendering, so the pattern must hold its own copies of
        // the degree callbacks for transpose to work.
        result = compile ("transpose(3, x)", options);
    }
    ASSERT_TRUE (result.ok);
    EventList events (4);
    result.pattern.render (0, events);
    ASSERT_EQ (events.count, 1u);
    EXPECT_EQ (events[0].pitch, 3);
}

} // namespace
} // namespace quillmere
