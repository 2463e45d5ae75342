/*
 * Times rendering one cycle of a fixed pattern: a sixteen-step line of nested groups, alternation,
 * Euclidean, probability, choice and shape steps, stacked with one note played four times a cycle.
 * The cycle number wraps over 64 values so that nodes whose output depends on the cycle vary
 * between iterations. It reports the mean events per cycle and the time per rendered event.
 */
#include "language/Pattern.h"
#include "language/StructuralNodes.h"

#include <benchmark/benchmark.h>

using namespace quillmere;

namespace
{
NodePtr note (int32_t pitch) { return makeHit ({ pitch }, -1); }

// Gives every node the same step weight of 1.0 inside one sequence.
NodePtr group (std::vector<NodePtr> nodes)
{
    std::vector<Step> steps;
    for (auto& n : nodes)
        steps.push_back ({ std::move (n), 1.0 });
    return makeSeq (std::move (steps));
}

// A sixteen-step line with nested groups, an alternation, a Euclidean rhythm and a probability step.
Pattern representativePattern()
{
    std::vector<NodePtr> steps {
        note (1), group ({ note (2), note (3) }), makeAlt ({ note (4), group ({ note (5), note (6) }) }), note (7),
        makeEuclid (note (8), 3, 8, 0), group ({ note (9), group ({ note (10), note (11) }) }), makeProb (note (12), 0.5),
        makeFast (note (13), 2.0), note (14), group ({ note (15), note (16), note (17) }), makeRest(),
        makeEuclid (note (18), 5, 8, 2), group ({ note (19), note (20) }), makeShape (note (21), 0.5, -1.0, 1.0, false),
        makeChoice ({ note (22), note (23) }), group ({ note (24), makeProb (note (25), 0.7), note (26) }),
    };

    return Pattern (makeStack ({ group (std::move (steps)), makeFast (note (1), 4.0) }));
}
} // namespace

static void BM_RenderOneCycle (benchmark::State& state)
{
    const Pattern pattern = representativePattern();
    EventList events (1024);
    int64_t cycle = 0;
    size_t rendered = 0;

    for (auto _ : state)
    {
        events.clear();
        // The mask keeps cycle numbers in 0 to 63, so after 64 iterations the same cycles come
        // round again.
        pattern.render (cycle++ & 63, events);
        rendered += events.count;
        benchmark::DoNotOptimize (events.events.data());
    }

    // The mean over iterations, for example 3200 events rendered in 100 iterations gives 32.
    state.counters["events/cycle"] = double (rendered) / double (state.iterations());
    // kIsRate divides the total events by the elapsed time and kInvert turns that into time per
    // event.
    state.counters["ns/event"] = benchmark::Counter (double (rendered), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (BM_RenderOneCycle);
