/*
 * Measures a pattern's rhythm over its first measuredCycles cycles by rendering each cycle into
 * the caller's scratch list and inspecting the events. A shared helper clears and re-renders the
 * list before calling a per-cycle visitor, so each measure sees one cycle at a time and leaves the
 * last cycle's events, possibly reordered, behind.
 */
#include "mutation/PatternMeasures.h"

#include <algorithm>

namespace quillmere
{

namespace
{
// Calls visit (cycle) after rendering each of the measured cycles into `events`.
template <typename Visit> void forEachMeasuredCycle (const Pattern& pattern, EventList& events, Visit&& visit)
{
    for (int cycle = 0; cycle < measuredCycles; ++cycle)
    {
        events.clear();
        pattern.render (cycle, events);
        visit (cycle);
    }
}
} // namespace

std::array<bool, measuredCycles> soundingCycles (const Pattern& pattern, EventList& events)
{
    std::array<bool, measuredCycles> sounding{};
    forEachMeasuredCycle (pattern, events, [&] (int cycle) { sounding[size_t (cycle)] = events.count > 0; });
    return sounding;
}

int downbeatCycles (const Pattern& pattern, EventList& events)
{
    int cycles = 0;
    forEachMeasuredCycle (pattern, events,
                          [&] (int)
                          {
                              for (size_t i = 0; i < events.count; ++i)
                                  if (events[i].start < 1e-9)
                                  {
                                      ++cycles;
                                      return;
                                  }
                          });
    return cycles;
}

double largestGap (const Pattern& pattern, EventList& events)
{
    double largest = 0.0;
    forEachMeasuredCycle (pattern, events,
                          [&] (int)
                          {
                              if (events.count == 0)
                                  return;
                              // The rendered cycle is ours to reorder.
                              events.sortByStart();

                              // Starts 0.25 and 0.75 give a wrap gap of 0.25 + 1 - 0.75 = 0.5, the
                              // same as the inner gap between them.
                              double gap = events[0].start + 1.0 - events[events.count - 1].start;
                              for (size_t i = 1; i < events.count; ++i)
                                  gap = std::max (gap, events[i].start - events[i - 1].start);
                              largest = std::max (largest, gap);
                          });
    return largest;
}

} // namespace quillmere
