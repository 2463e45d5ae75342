#include "language/Compiler.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quillmere;

namespace
{

// About 80 bytes: what a line typed into the editor looks like.
const std::string typicalLine = "c3 [e3 g3]*2 <a3 b3 d4> ~ c4(3,8) e3? g3^100 [c3, e3, g3]%ud8 every(4, rev, c3 e3)";

// About 4 KB: definitions that build on each other, comments, and a main pattern using them.
std::string program()
{
    std::string text = "// a longer piece\n";
    for (int i = 0; text.size() < 3900; ++i)
    {
        const std::string name = "part" + std::to_string (i);
        text += name + " = c3 e3 [g3 b3]*2 <a3 c4 [d4 e4]> ~ e3(3,8) g3?0.7 c4^. // phrase " + std::to_string (i) + "\n";
        if (i > 0)
            text += "line" + std::to_string (i) + " = part" + std::to_string (i - 1) + " " + name
                    + " off(0.125, transpose(2, " + name + "))\n";
    }
    text += "<line1 line2 line3 line4> [line5, ply(2, part6)] every(3, palindrome, line7) chunk(4, rev, part8)\n";
    return text;
}

void compileText (benchmark::State& state, const std::string& text)
{
    const ParseOptions options;
    if (const auto check = compile (text, options); ! check.ok)
    {
        state.SkipWithError (check.message.c_str());
        return;
    }
    for (auto _ : state)
    {
        auto result = compile (text, options);
        benchmark::DoNotOptimize (result);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double> (text.size());
}

void BM_CompileTypicalLine (benchmark::State& state)
{
    compileText (state, typicalLine);
}
BENCHMARK (BM_CompileTypicalLine)->Unit (benchmark::kMicrosecond);

void BM_CompileProgramWithDefinitions (benchmark::State& state)
{
    compileText (state, program());
}
BENCHMARK (BM_CompileProgramWithDefinitions)->Unit (benchmark::kMicrosecond);

// n definition lines of one length, each using an earlier one, and a main line using the first
// and the last: the cost should grow with n, not with its square.
std::string definitionLines (int n)
{
    const auto name = [] (int i)
    {
        const auto digits = std::to_string (i);
        return "p" + std::string (4 - digits.size(), '0') + digits;
    };
    std::string text;
    for (int i = 0; i < n; ++i)
        text += name (i) + " = c3 e3 [g3 b3]*2 ~ <a3 c4> " + (i > 0 ? name (i / 2) : "x") + "\n";
    return text + name (0) + " " + name (n - 1) + "\n";
}

void BM_CompileDefinitionLines (benchmark::State& state)
{
    compileText (state, definitionLines (static_cast<int> (state.range (0))));
}
BENCHMARK (BM_CompileDefinitionLines)->Unit (benchmark::kMicrosecond)->Arg (1)->Arg (10)->Arg (100)->Arg (1000);

} // namespace
