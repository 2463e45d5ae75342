#include "mutation/PatternMeasures.h"

#include <algorithm>
#include <vector>

namespace quillmere
{

namespace
{
constexpr size_t measureCapacity = 1024;

// Calls visit (cycle, events) for each of the measured cycles.
template <typename Visit> void forEachMeasuredCycle (const Pattern& pattern, Visit&& visit)
{
    EventList events (measureCapacity);
    for (int cycle = 0; cycle < measuredCycles; ++cycle)
    {
        events.clear();
        pattern.render (cycle, events);
        visit (cycle, events);
    }
}
} // namespace

std::array<bool, measuredCycles> soundingCycles (const Pattern& pattern)
{
    std::array<bool, measuredCycles> sounding{};
    forEachMeasuredCycle (pattern, [&] (int cycle, const EventList& events) { sounding[size_t (cycle)] = events.count > 0; });
    return sounding;
}

int downbeatCycles (const Pattern& pattern)
{
    int cycles = 0;
    forEachMeasuredCycle (pattern,
                          [&] (int, const EventList& events)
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

double largestGap (const Pattern& pattern)
{
    double largest = 0.0;
    std::vector<double> starts;
    forEachMeasuredCycle (pattern,
                          [&] (int, const EventList& events)
                          {
                              if (events.count == 0)
                                  return;
                              starts.clear();
                              for (size_t i = 0; i < events.count; ++i)
                                  starts.push_back (events[i].start);
                              std::sort (starts.begin(), starts.end());

                              double gap = starts.front() + 1.0 - starts.back();
                              for (size_t i = 1; i < starts.size(); ++i)
                                  gap = std::max (gap, starts[i] - starts[i - 1]);
                              largest = std::max (largest, gap);
                          });
    return largest;
}

} // namespace quillmere
