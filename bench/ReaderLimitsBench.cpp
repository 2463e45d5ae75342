#include "language/Compiler.h"
#include "language/EventList.h"

#include <benchmark/benchmark.h>

using namespace quillmere;

namespace
{

// The heaviest cycle the reader lets through: its render time is the worst a text can cost
// the player in one cycle.
void BM_RenderAtWorkLimit (benchmark::State& state)
{
    const auto result = compile ("[x*120]*120", ParseOptions());
    if (! result.ok)
    {
        state.SkipWithError (result.message.c_str());
        return;
    }
    EventList events (1024);
    int64_t cycle = 0;
    for (auto _ : state)
    {
        events.clear();
        result.pattern.render (cycle++, events);
        benchmark::DoNotOptimize (events.count);
    }
}
BENCHMARK (BM_RenderAtWorkLimit)->Unit (benchmark::kMicrosecond);

} // namespace
