#include "processor/OstinelProcessor.h"

namespace
{
// Cycles between evolutions for each "evolve" choice; 0 is off.
constexpr int evolveIntervals[] = {0, 1, 2, 4, 8, 16};
} // namespace

int OstinelProcessor::evolveEvery() const
{
    const auto index =
        juce::jlimit (0, static_cast<int> (std::size (evolveIntervals)) - 1, ParameterValues::integer (values.evolve));
    return evolveIntervals[index];
}

int64_t OstinelProcessor::cyclesUntilEvolve() const
{
    const int64_t every = evolveEvery();
    if (every < 1)
        return -1;

    const auto k = ((player.cycle.load() + 1) % every + every) % every;
    return k == 0 ? 0 : every - k;
}
