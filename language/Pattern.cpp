/*
 * Answers questions about a compiled pattern by rendering it. Each cycle is one query of the root
 * over the span 0 to 1 with the pattern's seed. Loop length, equality and event averages all
 * compare or count the events of such renders, cycle by cycle.
 */
#include "language/Pattern.h"

#include <algorithm>
#include <vector>

namespace quillmere
{

namespace
{
constexpr size_t checkCapacity = 1024;
}

void Pattern::render (int64_t cycle, EventList& out) const
{
    if (root != nullptr)
        root->query ({ 0.0, 1.0 }, cycle, seed, out);
}

int64_t Pattern::period() const
{
    return root != nullptr ? root->period() : 1;
}

int64_t Pattern::loopLength() const
{
    const int64_t p = period();

    // With no tree, or a period of one, there is no shorter repeat to look for.
    if (root == nullptr || p <= 1)
        return 1;

    std::vector<EventList> cycles;
    cycles.reserve (size_t (p));

    for (int64_t c = 0; c < p; ++c)
    {
        cycles.emplace_back (checkCapacity);
        render (c, cycles.back());
    }

    // Tries each divisor of the period, smallest first, against every later cycle. With p 6 and
    // renders alternating between two lists, j 1 fails at cycle 1 and j 2 holds, so the answer is
    // 2.
    for (int64_t j = 1; j < p; ++j)
    {
        if (p % j != 0)
            continue;

        bool repeats = true;

        for (int64_t k = j; k < p && repeats; ++k)
            repeats = cycles[size_t (k)].matches (cycles[size_t (k % j)]);

        if (repeats)
            return j;
    }

    return p;
}

bool Pattern::sameAs (const Pattern& other, int64_t cycles) const
{
    EventList mine (checkCapacity);
    EventList theirs (checkCapacity);
    return sameAs (other, cycles, mine, theirs);
}

bool Pattern::sameAs (const Pattern& other, int64_t cycles, EventList& mine, EventList& theirs) const
{
    for (int64_t c = 0; c < cycles; ++c)
    {
        mine.clear();
        theirs.clear();
        render (c, mine);
        other.render (c, theirs);

        if (! mine.matches (theirs))
            return false;
    }

    return true;
}

int Pattern::averageEvents() const
{
    EventList events (checkCapacity);
    return averageEvents (events);
}

int Pattern::averageEvents (EventList& events) const
{
    const int64_t p = period();
    if (p < 1)
        return 0;

    // At most eight cycles are rendered, and the integer division rounds the mean down.
    const int64_t cycles = std::min<int64_t> (p, 8);
    int64_t total = 0;

    for (int64_t c = 0; c < cycles; ++c)
    {
        events.clear();
        render (c, events);
        total += int64_t (events.count);
    }

    return int (total / cycles);
}

} // namespace quillmere
