#include "mutation/Mutate.h"
#include "vocabulary/Vocabulary.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr const char* fourLines = "// bass and drums\n"
                                  "bass = c2 ~ [g2 c3] ~\n"
                                  "chords = <c3'maj a2'min>\n"
                                  "[bd ~ sn ~, bass] hh*4";

quillmere::MutateOptions inCMajor()
{
    return ostinel::Vocabulary::instance().mutateOptions (ostinel::Reading{});
}

// The Mutate command on a typical program: every intent, a new seed each call.
void mutateTypicalProgram (benchmark::State& state)
{
    const auto options = inCMajor();
    uint32_t seed = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (quillmere::mutate (fourLines, seed, int (seed % 16), options));
        ++seed;
    }
}
BENCHMARK (mutateTypicalProgram)->Unit (benchmark::kMicrosecond);

// Evolve's call: "Surprise me", anchored to the user's own program.
void evolveTypicalProgram (benchmark::State& state)
{
    auto options = inCMajor();
    options.anchor = fourLines;
    uint32_t seed = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (quillmere::mutate (fourLines, seed++, 0, options));
}
BENCHMARK (evolveTypicalProgram)->Unit (benchmark::kMicrosecond);

// The worst case: every one of the 48 fills compiles, renders and passes every check but the
// anchor's last, its falling outline, so all attempts are spent and the text comes back as it was.
void mutateSpendingEveryAttempt (benchmark::State& state)
{
    auto options = inCMajor();
    options.anchor = "g3 f3 e3 d3 c3";
    const std::string text = "c3 d3 e3 f3 g3";
    if (quillmere::mutate (text, 0, 2, options) != text)
        state.SkipWithError ("the worst case found an acceptable candidate");
    for (auto _ : state)
        benchmark::DoNotOptimize (quillmere::mutate (text, 0, 2, options));
}
BENCHMARK (mutateSpendingEveryAttempt)->Unit (benchmark::kMicrosecond);
} // namespace
