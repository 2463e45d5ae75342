#include "language/ArpNode.h"
#include "language/StructuralNodes.h"

#include <benchmark/benchmark.h>

using namespace quillmere;

namespace
{
NodePtr chordOf (std::vector<int32_t> pitches) { return makeHit (std::move (pitches), -1); }

// Four chords a bar, spread up and down over six steps each.
NodePtr progression()
{
    std::vector<Step> chords;
    for (const auto& pitches : std::vector<std::vector<int32_t>> { { 60, 63, 67 }, { 63, 67, 70 }, { 65, 68, 72 }, { 63, 67, 70, 74 } })
        chords.push_back ({ chordOf (pitches), 1.0 });
    return makeArp (makeSeq (std::move (chords)), arpMode::upDown, 6);
}

// Layers of fast lines: the child writes its events layer by layer, the order that costs the sort most.
NodePtr layeredLines (int layers, double hitsPerLayer)
{
    std::vector<NodePtr> stack;
    for (int i = 0; i < layers; ++i)
        stack.push_back (makeFast (makeHit ({ 60 + i }, -1), hitsPerLayer));
    return makeArp (makeStack (std::move (stack)), arpMode::shuffle, 0);
}

void renderCycles (benchmark::State& state, const NodePtr& node)
{
    EventList events (1024);
    int64_t cycle = 0;

    for (auto _ : state)
    {
        events.clear();
        node->query ({ 0.0, 1.0 }, cycle++ & 63, 0, events);
        benchmark::DoNotOptimize (events.events.data());
    }

    state.counters["events/cycle"] = double (events.count);
}
} // namespace

static void BM_ArpProgression (benchmark::State& state) { renderCycles (state, progression()); }
BENCHMARK (BM_ArpProgression);

static void BM_ArpLayeredLines (benchmark::State& state) { renderCycles (state, layeredLines (int (state.range (0)), 32.0)); }
BENCHMARK (BM_ArpLayeredLines)->Arg (2)->Arg (4)->Arg (16);
