/*
 * Applies the feel passes to one rendered cycle, each changing events in place. Groove scales
 * levels by a template's per-slot factor and moves on-grid starts by its per-slot timing. Drift
 * jitters starts, and humanise jitters levels. Every random value hashes the cycle, or zero when
 * drift-vary is off, together with the event's index, so the same cycle rendered in the same order
 * always gets the same values.
 */
#include "language/EventList.h"
#include "language/GrooveTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillmere
{
namespace
{
constexpr uint64_t golden = 0x9e3779b97f4a7c15ull;
constexpr uint64_t mixer = 0xbf58476d1ce4e5b9ull;
constexpr double minLevel = 0.02;
constexpr double maxLevel = 2.0;

// SplitMix64's finaliser, turned into a double in [0, 1).
double unitFromState (uint64_t x) noexcept
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x = x ^ (x >> 31);
    return static_cast<double> (x >> 11) * 0x1.0p-53;
}

// With drift-vary off every cycle draws the same values, so a looped cycle sounds identical.
uint64_t feelCycle (int64_t cycle, bool driftVaries) noexcept
{
    return driftVaries ? static_cast<uint64_t> (cycle) : 0u;
}

double clampUnit (double v) noexcept
{
    // NaN becomes 0, which turns the pass off rather than spreading through the arithmetic.
    return std::isnan (v) ? 0.0 : std::clamp (v, 0.0, 1.0);
}

bool grooveMoves (const GrooveTemplate& groove)
{
    // The count is capped at maxSteps so a bad count never reads past the arrays.
    const int32_t steps = std::min (groove.count, GrooveTemplate::maxSteps);
    for (int32_t i = 0; i < steps; ++i)
        if (groove.timing[i] != 0.0 || groove.level[i] != 1.0)
            return true;
    return false;
}
} // namespace

double EventList::grooveGrid() const noexcept
{
    double shortest = 1.0;
    for (size_t i = 0; i < count; ++i)
        if (events[i].length > 1e-6)
            shortest = std::min (shortest, events[i].length);

    // The shortest length picks a power-of-two grid from 1/8 to 1/64. Shortest 0.1 gives log2(10)
    // ≈ 3.32, rounded to 3, so the grid is 1/8. A lone whole-cycle event gives 0, clamped up to 3.
    const long power = std::clamp (std::lround (std::log2 (1.0 / shortest)), 3L, 6L);
    return 1.0 / static_cast<double> (1L << power);
}

void EventList::applyGroove (int64_t cycle, const GrooveTemplate& groove, double swing, double drift, bool driftVaries) noexcept
{
    const double s = clampUnit (swing);
    const double d = clampUnit (drift);
    const bool grooveActive = s > 0.0 && grooveMoves (groove);

    if (! grooveActive && d <= 0.0)
        return;

    // At least one step, so the slot modulo below never divides by zero.
    const int64_t steps = std::clamp (groove.count, 1, GrooveTemplate::maxSteps);
    const double grid = groove.grid > 1e-6 ? groove.grid : grooveGrid();
    const uint64_t c = feelCycle (cycle, driftVaries);

    for (size_t k = 0; k < count; ++k)
    {
        Event& e = events[k];
        double shift = 0.0;

        if (grooveActive)
        {
            const double p = e.start / grid;
            const double w = std::round (p);
            // The double modulo keeps the slot in [0, steps) even for a negative index. For
            // example, start 0.375 on grid 0.125 gives p = 3, which is slot 3.
            const auto slot = static_cast<size_t> (((static_cast<int64_t> (w) % steps) + steps) % steps);
            // Swing blends the slot's factor towards 1. At s = 0.5, a factor of 1.2 scales the
            // level by 1.1.
            e.level = std::clamp (((groove.level[slot] - 1.0) * s + 1.0) * e.level, minLevel, maxLevel);

            // Only starts within 1e-4 of a grid point move. Off-grid events still take the slot's
            // level.
            if (std::abs (p - w) < 1e-4)
                shift = s * groove.timing[slot] * grid;
        }

        if (d > 0.0)
        {
            const uint64_t state = c * golden + golden + static_cast<uint64_t> (k) * mixer;
            // Drift moves a start by up to ±8% of the event's own length at full drift.
            shift += (2.0 * unitFromState (state) - 1.0) * d * 0.08 * e.length;
        }

        // Start is kept in [0, 1] and length is trimmed so the event still ends by the cycle's
        // end.
        e.start = std::clamp (e.start + shift, 0.0, 1.0);
        e.length = std::max (std::min (e.length, 1.0 - e.start), 0.0);
    }
}

void EventList::applyHumanise (int64_t cycle, double humanise, bool driftVaries) noexcept
{
    const double h = clampUnit (humanise);
    if (h <= 0.0)
        return;

    const uint64_t c = feelCycle (cycle, driftVaries);

    for (size_t k = 0; k < count; ++k)
    {
        const uint64_t state = c * 0x3c6ef372fe94f82aull + static_cast<uint64_t> (k) * 0x7eb08eda39c9cb72ull
                               + 0xfbc73ae01b79dde3ull;
        Event& e = events[k];
        // Full humanise scales a level by up to ±45%, then clamps it to the same bounds as groove.
        e.level = std::clamp (e.level * (1.0 + (2.0 * unitFromState (state) - 1.0) * h * 0.45), minLevel, maxLevel);
    }
}

} // namespace quillmere
