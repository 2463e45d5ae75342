#include "language/ArpNode.h"

#include "language/Chance.h"
#include "language/EventChanger.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

namespace quillmere
{

namespace
{

constexpr double chordTolerance = 1e-9;

// The most child events one query spreads: the largest list a cycle is rendered into. Working
// storage lives on the stack because one tree is queried from the audio thread and the message
// thread at once, and the audio thread must not allocate.
constexpr size_t maxSpreadEvents = 1024;
constexpr int64_t maxShuffledNotes = 32;

// Keeps the working storage off the stack while the child is queried, so nested arpeggios
// do not each hold a copy of it down the recursion.
#if defined(_MSC_VER)
#define OSTINEL_OUT_OF_LINE __declspec (noinline)
#else
#define OSTINEL_OUT_OF_LINE __attribute__ ((noinline))
#endif

using Index = uint16_t;

// Stable and allocation-free; sorts indices so that each move is small.
template <typename Less>
void insertionSort (Index* begin, Index* end, Less less) noexcept
{
    for (Index* i = begin + 1; i < end; ++i)
    {
        const Index moving = *i;
        Index* j = i;

        for (; j > begin && less (moving, *(j - 1)); --j)
            *j = *(j - 1);

        *j = moving;
    }
}

// Stable: short runs by insertion, then merged pairwise through the scratch indices.
template <typename Less>
void stableSort (Index* data, Index* scratch, size_t n, Less less) noexcept
{
    constexpr size_t run = 16;

    for (size_t i = 0; i < n; i += run)
        insertionSort (data + i, data + std::min (i + run, n), less);

    for (size_t width = run; width < n; width *= 2)
    {
        for (size_t lo = 0; lo < n; lo += 2 * width)
        {
            const size_t mid = std::min (lo + width, n);
            const size_t hi = std::min (lo + 2 * width, n);
            std::merge (data + lo, data + mid, data + mid, data + hi, scratch + lo, less);
        }

        std::copy (scratch, scratch + n, data);
    }
}

int64_t outsideInNote (int64_t m, int64_t n) noexcept
{
    return (m % 2 != 0) ? n - 1 - m / 2 : m / 2;
}

int64_t upDownNote (int64_t k, int64_t n) noexcept
{
    const int64_t c = 2 * n - 2;
    const int64_t r = k % c;
    return r < n ? r : c - r;
}

// A seeded order of the chord's notes that is never the plain up order.
struct Shuffle
{
    Shuffle (uint32_t seed, int64_t n, double base) noexcept : size (n)
    {
        for (int64_t i = 0; i < n; ++i)
            order[size_t (i)] = i;

        const uint32_t d = (seed ^ 0x5EEDu) - uint32_t (n) * 0x61C8864Fu;

        for (int64_t i = n - 1; i >= 1; --i)
        {
            const auto j = int64_t (chance (d, 0, base + double (i) * 0.017) * double (i + 1)) % (i + 1);
            std::swap (order[size_t (i)], order[size_t (j)]);
        }

        bool plainUp = true;
        for (int64_t i = 0; i < n; ++i)
            plainUp = plainUp && order[size_t (i)] == i;

        if (plainUp)
            for (int64_t i = 0; i < n; ++i)
                order[size_t (i)] = (i + 1) % n;
    }

    int64_t note (int64_t k) const noexcept { return order[size_t (k % size)]; }

    std::array<int64_t, maxShuffledNotes> order {};
    int64_t size;
};

// Which note of a chord of n notes (n >= 2) step k plays. Walk and shuffle are handled by the caller.
int64_t noteOfStep (int32_t mode, int64_t k, int64_t n, uint32_t seed, int64_t cycle, double base) noexcept
{
    static constexpr int64_t albertiOrder[] = { 0, 2, 1, 2 };

    switch (mode)
    {
        case arpMode::down:      return n - 1 - (k % n);
        case arpMode::upDown:    return upDownNote (k, n);
        case arpMode::downUp:    return n - 1 - upDownNote (k, n);
        case arpMode::random:    return int64_t (chance (seed ^ 0xA1B2u, cycle, base + double (k) * 0.001) * double (n));
        case arpMode::outsideIn: return outsideInNote (k % n, n);
        case arpMode::insideOut: return outsideInNote (n - 1 - (k % n), n);
        case arpMode::alberti:   return albertiOrder[k % 4];
        case arpMode::pedal:     return (k % 2 == 0) ? 0 : ((k / 2) % (n - 1)) + 1;
        default:                 return k % n;
    }
}

class ArpNode final : public EventChanger
{
public:
    ArpNode (NodePtr c, int32_t m, int32_t steps) : EventChanger (std::move (c)), mode (m), count (steps) {}

private:
    void change (const Span&, int64_t cycle, uint32_t seed, size_t first, EventList& out) const override
    {
        spreadNewEvents (first, cycle, seed, out);
    }

    OSTINEL_OUT_OF_LINE void spreadNewEvents (size_t first, int64_t cycle, uint32_t seed, EventList& out) const
    {
        const size_t written = out.count - first;
        if (written < 2 || written > maxSpreadEvents)
            return;

        // Raw storage: filling it with default events per query would cost more than the spreading.
        alignas (Event) unsigned char storage[maxSpreadEvents * sizeof (Event)];
        std::uninitialized_copy (out.events.begin() + long (first), out.events.begin() + long (out.count),
                                 reinterpret_cast<Event*> (storage));
        const Event* const pending = std::launder (reinterpret_cast<const Event*> (storage));
        out.count = first;

        std::array<Index, maxSpreadEvents> order;
        std::array<Index, maxSpreadEvents> scratch;
        for (size_t i = 0; i < written; ++i)
            order[i] = Index (i);

        Index* const begin = order.data();
        Index* const end = begin + written;
        stableSort (begin, scratch.data(), written, [pending] (Index a, Index b) { return pending[a].start < pending[b].start; });

        for (Index* chord = begin; chord < end;)
        {
            const double chordStart = pending[*chord].start;
            Index* chordEnd = chord + 1;
            while (chordEnd < end && pending[*chordEnd].start - chordStart < chordTolerance)
                ++chordEnd;

            spread (pending, chord, chordEnd, cycle, seed, out);
            chord = chordEnd;
        }
    }

    void spread (const Event* pending, Index* chord, Index* chordEnd, int64_t cycle, uint32_t seed, EventList& out) const
    {
        const int64_t n = chordEnd - chord;
        if (n == 1)
        {
            out.add (pending[*chord]);
            return;
        }

        insertionSort (chord, chordEnd, [pending] (Index a, Index b) { return pending[a].pitch < pending[b].pitch; });

        const Event& lowest = pending[*chord];
        const int64_t steps = count > 0 ? count : n;
        const double base = lowest.start;
        const double s = lowest.length / double (steps);

        const auto play = [&] (int64_t k, int64_t j)
        {
            Event e = pending[chord[std::min (j, n - 1)]];
            e.start = base + double (k) * s;
            e.length = s;
            out.add (e);
        };

        if (mode == arpMode::walk)
        {
            int64_t r = 0;
            for (int64_t k = 0; k < steps; ++k)
            {
                play (k, r);
                r = nextWalkNote (r, n, chance (seed ^ 0x3A17u, 0, base + double (k) * 0.013));
            }
        }
        else if (mode == arpMode::shuffle && n <= maxShuffledNotes)
        {
            const Shuffle shuffle (seed, n, base);
            for (int64_t k = 0; k < steps; ++k)
                play (k, shuffle.note (k));
        }
        else
        {
            const int32_t rule = mode == arpMode::shuffle ? arpMode::up : mode;
            for (int64_t k = 0; k < steps; ++k)
                play (k, noteOfStep (rule, k, n, seed, cycle, base));
        }
    }

    static int64_t nextWalkNote (int64_t r, int64_t n, double u) noexcept
    {
        if (u < 0.5)
            return r == 0 ? r + 1 : r - 1;

        return r + 1 < n ? r + 1 : r - 1;
    }

    int32_t mode;
    int32_t count;
};

} // namespace

NodePtr makeArp (NodePtr child, int32_t mode, int32_t count)
{
    return std::make_shared<ArpNode> (std::move (child), mode, count);
}

} // namespace quillmere
