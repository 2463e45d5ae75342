#include "mutation/Mutate.h"
#include "tests/mutation/DegreeNumbers.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace quillmere;

namespace
{

// A comment line, lines - 2 definitions and a main pattern, each piece the melody given.
std::string programOf (int lines, const char* melody)
{
    std::string text = "// " + std::to_string (lines) + " lines\n";
    for (int i = 1; i < lines - 1; ++i)
        text += "part" + std::to_string (i) + " = " + melody + "\n";
    return text + melody;
}

// A program whose definitions differ from each other, as a user writes them.
std::string typicalProgramOf (int lines)
{
    static const char* const values[] = { "0 2 4 ~", "bd ~ sn ~", "[0, 4] 2 ~ 5", "<0 3> 2 [4 5]", "hh*2 ~ hh oh" };
    std::string text = "// " + std::to_string (lines) + " lines\n";
    for (int i = 1; i < lines - 1; ++i)
        text += "part" + std::to_string (i) + " = " + values[i % 5] + "\n";
    return text + "part1 ~ [part2 part3] 7";
}

// Every piece rises while its anchor falls: every Fill compiles, renders and passes each check
// but the anchor's outline, so all 48 attempts are spent on every line and the text comes back.
void BM_MutateLinesSpendingEveryAttempt (benchmark::State& state)
{
    const int lines = int (state.range (0));
    const std::string text = programOf (lines, "0 1 2 3 4");
    auto options = degreeNumberOptions();
    options.anchor = programOf (lines, "4 3 2 1 0");
    if (mutate (text, 0, 2, options) != text)
    {
        state.SkipWithError ("the worst case found an acceptable candidate");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (mutate (text, 0, 2, options));
    state.counters["bytes"] = double (text.size());
}
BENCHMARK (BM_MutateLinesSpendingEveryAttempt)->Arg (10)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);

// The Mutate command: every intent in turn, a new seed each call.
void BM_MutateLinesTypical (benchmark::State& state)
{
    const std::string text = typicalProgramOf (int (state.range (0)));
    const auto options = degreeNumberOptions();
    uint32_t seed = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (mutate (text, seed, int (seed % 16), options));
        ++seed;
    }
    state.counters["bytes"] = double (text.size());
}
BENCHMARK (BM_MutateLinesTypical)->Arg (10)->Arg (100)->Arg (1000)->Unit (benchmark::kMicrosecond);

} // namespace
