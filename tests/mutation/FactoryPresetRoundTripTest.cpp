#include "SameTokenTree.h"
#include "mutation/MutateProgram.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenReader.h"
#include "mutation/WordLanes.h"

#include "language/Compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace quillmere;

namespace
{

// The "pattern" strings of the factory bank, unescaped. The bank is written with no escapes
// beyond these, so a JSON reader is not needed here.
std::vector<std::string> factoryPatterns()
{
    std::ifstream file (OSTINEL_PRESETS_FILE);
    std::stringstream read;
    read << file.rdbuf();
    const std::string bank = read.str();

    std::vector<std::string> patterns;
    const std::string key = "\"pattern\": \"";
    for (size_t at = bank.find (key); at != std::string::npos; at = bank.find (key, at))
    {
        std::string text;
        for (at += key.size(); at < bank.size() && bank[at] != '"'; ++at)
        {
            char c = bank[at];
            if (c == '\\' && at + 1 < bank.size())
            {
                c = bank[++at];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text.push_back (c);
        }
        patterns.push_back (std::move (text));
    }
    return patterns;
}

// The program with one piece written as the printer writes it, where mutation would put it.
std::string withPiecePrinted (const std::string& program, const ProgramPiece& piece, const std::string& printed)
{
    if (piece.isMain)
        return withMainPattern (program, splitProgram (program), printed);
    std::string result (program);
    result.replace (piece.start, piece.end - piece.start, printed);
    return result;
}

} // namespace

// Mutation reads and prints every piece it touches: a factory program whose piece comes back
// as printed must play exactly as before.
TEST (FactoryPresetRoundTrip, EveryPieceOfEveryPresetReadsPrintsAndPlaysTheSame)
{
    const auto programs = factoryPatterns();
    ASSERT_EQ (programs.size(), 97u) << "the factory bank was not found whole";

    size_t definitionsRead = 0;
    for (const auto& program : programs)
    {
        SCOPED_TRACE ("program \"" + program + "\"");
        const CompileResult before = compile (program, wordLanes());
        ASSERT_TRUE (before.ok) << before.message;

        for (const auto& piece : mutablePieces (program, {}))
        {
            definitionsRead += piece.isMain ? 0 : 1;
            const TokenList tree = readTokens (piece.text);
            const std::string printed = printTokens (tree);
            EXPECT_TRUE (sameTree (readTokens (printed), tree)) << "piece \"" << piece.text << "\" printed \"" << printed << "\"";

            const CompileResult after = compile (withPiecePrinted (program, piece, printed), wordLanes());
            ASSERT_TRUE (after.ok) << "printed \"" << printed << "\": " << after.message;
            const int64_t cycles =
                std::min<int64_t> (std::max<int64_t> ({1, before.pattern.period(), after.pattern.period()}), 16);
            EXPECT_TRUE (before.pattern.sameAs (after.pattern, cycles)) << "piece \"" << piece.text << "\" printed \"" << printed << "\"";
        }
    }
    EXPECT_GE (definitionsRead, 18u) << "the bank's definitions were not read as pieces";
}
