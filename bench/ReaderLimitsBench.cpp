#include "language/Compiler.h"
#include "language/EventList.h"

#include <benchmark/benchmark.h>

using namespace quillmere;

namespace
{

// The heaviest cycles the reader lets through: their render time is the worst a text can cost
// the player in one cycle. Arpeggios under a slow node sort hundreds of events per query that the
// slow node then clips away, so the list never fills and stops the work early.
const char* const heaviestTexts[] = { "[x*120]*120", "[[[[[[x*500]%]%]%]%]/32]*30" };

void BM_RenderAtWorkLimit (benchmark::State& state)
{
    const char* const text = heaviestTexts[state.range (0)];
    state.SetLabel (text);
    const auto result = compile (text, ParseOptions());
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
BENCHMARK (BM_RenderAtWorkLimit)->DenseRange (0, 1)->Unit (benchmark::kMicrosecond);

} // namespace
