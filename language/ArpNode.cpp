#include "language/ArpNode.h"

#include "language/Chance.h"

#include <array>
#include <utility>

namespace quillmere
{

namespace
{

constexpr double chordTolerance = 1e-9;

// The most child events one query spreads. Working storage lives on the stack because one tree
// is queried from the audio thread and the message thread at once, and the audio thread must not allocate.
constexpr size_t maxSpreadEvents = 512;
constexpr int64_t maxShuffledNotes = 32;

// Stable and allocation-free; the runs sorted here are short and mostly in order already.
template <typename Less>
void insertionSort (Event* begin, Event* end, Less less) noexcept
{
    for (Event* i = begin + 1; i < end; ++i)
    {
        const Event moving = *i;
        Event* j = i;

        for (; j > begin && less (moving, *(j - 1)); --j)
            *j = *(j - 1);

        *j = moving;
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

class ArpNode final : public Node
{
public:
    ArpNode (NodePtr c, int32_t m, int32_t steps) : child (std::move (c)), mode (m), count (steps) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        const size_t first = out.count;
        child->query (span, cycle, seed, out);

        const size_t written = out.count - first;
        if (written < 2 || written > maxSpreadEvents)
            return;

        std::array<Event, maxSpreadEvents> pending;
        std::copy (out.events.begin() + long (first), out.events.begin() + long (out.count), pending.begin());
        out.count = first;

        Event* const begin = pending.data();
        Event* const end = begin + written;
        insertionSort (begin, end, [] (const Event& a, const Event& b) { return a.start < b.start; });

        for (Event* chord = begin; chord < end;)
        {
            Event* chordEnd = chord + 1;
            while (chordEnd < end && chordEnd->start - chord->start < chordTolerance)
                ++chordEnd;

            spread (chord, chordEnd, cycle, seed, out);
            chord = chordEnd;
        }
    }

    int64_t period() const override { return child->period(); }

private:
    void spread (Event* chord, Event* chordEnd, int64_t cycle, uint32_t seed, EventList& out) const
    {
        const int64_t n = chordEnd - chord;
        if (n == 1)
        {
            out.add (*chord);
            return;
        }

        insertionSort (chord, chordEnd, [] (const Event& a, const Event& b) { return a.pitch < b.pitch; });

        const int64_t steps = count > 0 ? count : n;
        const double base = chord->start;
        const double s = chord->length / double (steps);

        const bool shuffled = mode == arpMode::shuffle && n <= maxShuffledNotes;
        const Shuffle shuffle = shuffled ? Shuffle (seed, n, base) : Shuffle (seed, 0, base);
        int64_t walkNote = 0;

        for (int64_t k = 0; k < steps; ++k)
        {
            int64_t j = 0;

            if (mode == arpMode::walk)
                j = walkNote;
            else if (shuffled)
                j = shuffle.note (k);
            else
                j = noteOfStep (mode == arpMode::shuffle ? arpMode::up : mode, k, n, seed, cycle, base);

            Event e = chord[std::min (j, n - 1)];
            e.start = base + double (k) * s;
            e.length = s;
            out.add (e);

            if (mode == arpMode::walk)
                walkNote = nextWalkNote (walkNote, n, chance (seed ^ 0x3A17u, 0, base + double (k) * 0.013));
        }
    }

    static int64_t nextWalkNote (int64_t r, int64_t n, double u) noexcept
    {
        if (u < 0.5)
            return r == 0 ? r + 1 : r - 1;

        return r + 1 < n ? r + 1 : r - 1;
    }

    NodePtr child;
    int32_t mode;
    int32_t count;
};

} // namespace

NodePtr makeArp (NodePtr child, int32_t mode, int32_t count)
{
    return std::make_shared<ArpNode> (std::move (child), mode, count);
}

} // namespace quillmere
