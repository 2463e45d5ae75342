/*
 * Reads every piece of notation found in the language tests and prints it back. The printed text
 * must read to the same token tree and must compile to a pattern that plays the same. The texts
 * are taken from string literals in the language test sources. Only literals that compile on their
 * own to a non-empty pattern are kept, each once.
 */
#include "SameTokenTree.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include "language/Compiler.h"
#include "language/Outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quillmere;

namespace
{

// The string literals of a C++ source, unescaped; comments and character literals skipped.
std::vector<std::string> stringLiterals (const std::string& source)
{
    std::vector<std::string> literals;
    size_t i = 0;
    const auto skipQuoted = [&source, &i] (char quote, std::string* into)
    {
        // Starts past the opening quote. A backslash takes the next character: n, t, r and 0
        // become their control characters and any other character is kept as written, so an
        // escaped quote stays inside the literal.
        for (++i; i < source.size() && source[i] != quote; ++i)
        {
            char c = source[i];
            if (c == '\\' && i + 1 < source.size())
            {
                c = source[++i];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
            }
            if (into != nullptr)
                into->push_back (c);
        }
        // Steps over the closing quote. On an unclosed literal, i ends past the end and the outer
        // loop's size check stops the scan.
        ++i;
    };
    while (i < source.size())
    {
        // A line comment jumps to its newline, or to npos on the last line, which the check after
        // the branches turns into the end of the scan.
        if (source.compare (i, 2, "//") == 0)
            i = source.find ('\n', i);
        else if (source.compare (i, 2, "/*") == 0)
            i = source.find ("*/", i) + 2;
        else if (source[i] == '\'')
            skipQuoted ('\'', nullptr);
        else if (source[i] == '"')
        {
            std::string literal;
            skipQuoted ('"', &literal);
            literals.push_back (std::move (literal));
        }
        else
            ++i;
        if (i == std::string::npos)
            break;
    }
    return literals;
}

// The texts of the language's tests that compile as one piece of notation.
std::vector<std::string> languageTestNotation()
{
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator (OSTINEL_LANGUAGE_TESTS_DIR))
    {
        std::ifstream file (entry.path());
        std::stringstream source;
        source << file.rdbuf();
        for (auto& literal : stringLiterals (source.str()))
        {
            const Outline outline = scanLines (literal);
            // Texts with comments or definitions are programs of several lines, not one piece of
            // notation, so they are left out.
            if (! outline.comments.empty() || ! outline.definitions.empty())
                continue;
            const CompileResult compiled = compile (literal, wordLanes());
            // Several test files may repeat a text, so the linear search keeps each one only once.
            if (compiled.ok && ! compiled.pattern.isEmpty() &&
                std::find (texts.begin(), texts.end(), literal) == texts.end())
                texts.push_back (std::move (literal));
        }
    }
    return texts;
}

} // namespace

TEST (NotationRoundTrip, EveryLanguageTestTextReadsPrintsAndPlaysTheSame)
{
    const auto texts = languageTestNotation();
    // A floor on the count stops the test from passing when the directory or the literal scan
    // finds nothing.
    ASSERT_GT (texts.size(), 200u) << "the language tests' texts were not found";

    for (const auto& text : texts)
    {
        SCOPED_TRACE ("text \"" + text + "\"");
        const TokenList tree = readTokens (text);
        const std::string printed = printTokens (tree);
        EXPECT_TRUE (sameTree (readTokens (printed), tree)) << "printed \"" << printed << "\"";

        const CompileResult before = compile (text, wordLanes());
        const CompileResult after = compile (printed, wordLanes());
        ASSERT_TRUE (after.ok) << "printed \"" << printed << "\": " << after.message;
        // Compares over the longer of the two periods, clamped to between 1 and 8 cycles. For
        // example, periods 3 and 12 compare 8 cycles.
        const int64_t cycles =
            std::min<int64_t> (std::max<int64_t> ({1, before.pattern.period(), after.pattern.period()}), 8);
        EXPECT_TRUE (before.pattern.sameAs (after.pattern, cycles)) << "printed \"" << printed << "\"";
    }
}
