/*
 * Implements the transforming nodes: each EventChanger subclass rewrites, in its change method,
 * the events from index `first` to out.count, so events already in the list before that index are
 * untouched. Moved times stay inside the queried span, and an event pushed past the span's end is
 * wrapped back and cut at the end. IterNode and ChunkNode depend on the cycle number, so their
 * period grows to the least common multiple with n. LaneNode works through two caller-supplied
 * callbacks between pitches and scale degrees, while ChunkNode queries two children and keeps part
 * of each.
 */
#include "language/TransformNodes.h"

#include "language/CycleMath.h"
#include "language/EventChanger.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{

namespace
{

// Widths and lengths at or below 1e-9 count as empty; the same margin keeps an event landing just
// short of a boundary from wrapping.
constexpr double tolerance = 1e-9;
// Marks a pitch with no scale degree; the degreeOfPitch callback has to return this value for such
// pitches to be skipped.
constexpr int noDegree = -100000;

double widthOf (const Span& span) noexcept { return span.end - span.begin; }

// Counts below 2, zero and negatives included, become 1, so modulo and division by n stay defined.
int32_t atLeastOne (int32_t n) noexcept { return n < 2 ? 1 : n; }

class RevNode final : public EventChanger
{
public:
    using EventChanger::EventChanger;

private:
    void change (const Span& span, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        // Mirrors each event within the span, so its end becomes its start: over [0, 1) an event
        // at 0.25 lasting 0.25 moves to 0.5.
        for (size_t i = first; i < out.count; ++i)
            out[i].start = span.begin + span.end - (out[i].start + out[i].length);
    }
};

class ShiftNode final : public EventChanger
{
public:
    ShiftNode (NodePtr c, double s) : EventChanger (std::move (c)), shift (s) {}

private:
    void change (const Span& span, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        const double width = widthOf (span);
        if (width <= tolerance)
            return;

        for (size_t i = first; i < out.count; ++i)
        {
            Event& e = out[i];
            double t = e.start + width * shift;

            // Wraps the shifted start back into the span: with shift 0.5 over [0, 1), an event at
            // 0.75 goes to 1.25 and then 0.25. The second loop handles a negative shift.
            while (t >= span.end - tolerance)
                t -= width;
            while (t < span.begin - tolerance)
                t += width;

            e.start = t;
            e.length = std::min (span.end - t, e.length); // a wrapped event is cut, never continued
        }
    }

    double shift;
};

class IterNode final : public EventChanger
{
public:
    IterNode (NodePtr c, int32_t count) : EventChanger (std::move (c)), n (atLeastOne (count)) {}

    // The offset depends on cycle mod n, so the pattern repeats only after the least common
    // multiple of the child's period and n.
    int64_t period() const override { return cappedLcm (child->period(), n); }

private:
    void change (const Span& span, int64_t cycle, uint32_t, size_t first, EventList& out) const override
    {
        const double width = widthOf (span);
        if (width <= tolerance)
            return;

        // With n = 4, cycle 5 and width 1 the offset is 1 × 1/4 = 0.25; cycle 4 gives 0 and
        // returns early. The offset is under one width, so a single wrap below suffices.
        const double e = double (floorMod (cycle, n)) * width / double (n);
        if (e <= tolerance)
            return;

        for (size_t i = first; i < out.count; ++i)
        {
            Event& ev = out[i];
            double t = ev.start + e;

            if (t >= span.end - tolerance)
                t -= width;

            ev.start = t;
            ev.length = std::min (span.end - t, ev.length);
        }
    }

    int32_t n;
};

class PlyNode final : public EventChanger
{
public:
    PlyNode (NodePtr c, int32_t count) : EventChanger (std::move (c)), n (atLeastOne (count)) {}

private:
    void change (const Span&, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        if (n < 2)
            return;

        // Only the child's own events are split; copies appended below sit past childEnd and are
        // not split again. With n = 3, an event at 0 lasting 0.3 becomes three events of 0.1 at 0,
        // 0.1 and 0.2.
        const size_t childEnd = out.count;

        for (size_t i = first; i < childEnd; ++i)
        {
            const double s = out[i].length / double (n);
            if (s <= tolerance)
                continue;

            for (int32_t j = 1; j < n; ++j)
            {
                Event copy = out[i];
                copy.start += double (j) * s;
                copy.length = s;
                out.add (copy);
            }

            out[i].length = s;
        }
    }

    int32_t n;
};

class RampNode final : public EventChanger
{
public:
    RampNode (NodePtr c, double from, double to) : EventChanger (std::move (c)), fromLevel (from), toLevel (to) {}

private:
    void change (const Span& span, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        const double width = widthOf (span);

        for (size_t i = first; i < out.count; ++i)
        {
            Event& e = out[i];
            // The level rises linearly with the event's position in the span: ramping 0 to 1 over
            // [0, 2), an event at 0.5 gets 0.25, flagged absolute.
            const double f = width > tolerance ? std::clamp ((e.start - span.begin) / width, 0.0, 1.0) : 0.0;
            e.level = fromLevel + (toLevel - fromLevel) * f;
            e.levelIsAbsolute = true;
        }
    }

    double fromLevel;
    double toLevel;
};

class SwingNode final : public EventChanger
{
public:
    SwingNode (NodePtr c, double a) : EventChanger (std::move (c)), amount (a) {}

private:
    void change (const Span& span, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        if (amount <= tolerance || out.count - first < 2)
            return;

        // The grid is the shortest positive event length, capped at the span width.
        double grid = widthOf (span);
        for (size_t i = first; i < out.count; ++i)
            if (out[i].length > tolerance)
                grid = std::min (grid, out[i].length);

        if (grid <= tolerance)
            return;

        for (size_t i = first; i < out.count; ++i)
        {
            Event& e = out[i];
            const double f = (e.start - span.begin) / grid;
            const double g = std::round (f);

            // Only events on the off-beats of the grid move; anything off the grid stays put.
            if (std::abs (f - g) <= 1e-6 && std::fmod (g, 2.0) != 0.0)
            {
                // With grid 0.25 and amount 0.5 over [0, 1), an event at 0.25 is step 1, odd, and
                // moves to 0.3125; one at 0.5 is step 2 and stays. A move that would reach the
                // span end is dropped.
                const double t = e.start + grid * 0.5 * amount;
                if (t < span.end - tolerance)
                    e.start = t;
            }
        }
    }

    double amount;
};

class AccelNode final : public EventChanger
{
public:
    AccelNode (NodePtr c, double f) : EventChanger (std::move (c)), factor (f) {}

private:
    void change (const Span& span, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        const double width = widthOf (span);
        // A factor near 1 returns early because warp divides by b - 1, which is 0 at factor 1.
        if (width <= tolerance || std::abs (factor - 1.0) < 1e-6)
            return;

        const double b = 1.0 / factor;
        // Warp maps 0 to 0 and 1 to 1 along an exponential curve: with factor 2, b = 0.5 and an
        // event at the middle moves to about 0.586, so later gaps shrink.
        const auto warp = [b] (double t) { return (std::pow (b, std::clamp (t, 0.0, 1.0)) - 1.0) / (b - 1.0); };

        for (size_t i = first; i < out.count; ++i)
        {
            Event& e = out[i];
            const double t0 = (e.start - span.begin) / width;
            const double t1 = std::min (t0 + e.length / width, 1.0);
            e.start = span.begin + width * warp (t0);
            // The length is the warped distance from start to end, with the end clamped to the
            // span end, and kept at least tolerance above zero.
            e.length = std::max (width * (warp (t1) - warp (t0)), tolerance);
        }
    }

    double factor;
};

// Sets one whole-number field of every new event: its controller or its channel.
class FieldNode final : public EventChanger
{
public:
    FieldNode (NodePtr c, int32_t Event::*f, int32_t v) : EventChanger (std::move (c)), field (f), value (v) {}

private:
    void change (const Span&, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        for (size_t i = first; i < out.count; ++i)
            out[i].*field = value;
    }

    int32_t Event::*field;
    int32_t value;
};

class LaneNode final : public EventChanger
{
public:
    LaneNode (NodePtr c, int32_t m, int32_t a, std::function<int (int)> degreeOf, std::function<int (int)> pitchOf)
        : EventChanger (std::move (c)), mode (m), amount (a), degreeOfPitch (std::move (degreeOf)), pitchOfDegree (std::move (pitchOf))
    {
    }

private:
    void change (const Span&, int64_t, uint32_t, size_t first, EventList& out) const override
    {
        if (! degreeOfPitch || ! pitchOfDegree)
            return;

        if (mode == laneInvert)
            invert (first, out);
        else
            transpose (first, out);
    }

    void transpose (size_t first, EventList& out) const
    {
        for (size_t i = first; i < out.count; ++i)
        {
            // Pitches with no degree keep their pitch; others move `amount` scale steps, so degree
            // 2 with amount 3 becomes degree 5.
            const int d = degreeOfPitch (out[i].pitch);
            if (d != noDegree)
                out[i].pitch = pitchOfDegree (d + amount);
        }
    }

    // Mirrors the events between the lowest and highest degree they reach in this query.
    void invert (size_t first, EventList& out) const
    {
        // Two passes are needed because every mirrored degree depends on the range, which is known
        // only after all events are seen.
        bool any = false;
        int lo = 0;
        int hi = 0;

        for (size_t i = first; i < out.count; ++i)
        {
            const int d = degreeOfPitch (out[i].pitch);
            if (d == noDegree)
                continue;

            lo = any ? std::min (lo, d) : d;
            hi = any ? std::max (hi, d) : d;
            any = true;
        }

        if (! any)
            return;

        for (size_t i = first; i < out.count; ++i)
        {
            const int d = degreeOfPitch (out[i].pitch);
            if (d != noDegree)
                out[i].pitch = pitchOfDegree (lo + hi - d);
        }
    }

    int32_t mode;
    int32_t amount;
    std::function<int (int)> degreeOfPitch;
    std::function<int (int)> pitchOfDegree;
};

class ChunkNode final : public Node
{
public:
    ChunkNode (NodePtr p, NodePtr c, int32_t count) : plain (std::move (p)), changed (std::move (c)), n (atLeastOne (count)) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        const double width = widthOf (span);
        if (width <= tolerance)
            return;

        // The cycle picks part i of n: n = 4, cycle 6 and span [0, 1) select [0.5, 0.75). Both
        // bounds are pulled back by tolerance, so an event starting right at a boundary belongs to
        // the later part.
        const auto i = double (floorMod (cycle, n));
        const double lo = span.begin + i * width / double (n) - tolerance;
        const double hi = span.begin + (i + 1.0) * width / double (n) - tolerance;
        const auto inPart = [lo, hi] (const Event& e) { return e.start >= lo && e.start < hi; };

        const size_t first = out.count;
        plain->query (span, cycle, seed, out);
        // Both children write into out back to back; mid separates plain events from changed ones.
        const size_t mid = out.count;
        changed->query (span, cycle, seed, out);

        size_t kept = first;
        // Compacts in place: a plain event survives only outside the part, a changed event only
        // inside it. kept never passes j, so no unread event is overwritten.
        for (size_t j = first; j < out.count; ++j)
            if (inPart (out[j]) == (j >= mid))
                out[kept++] = out[j];

        out.count = kept;
    }

    // Depends on the cycle through n as well as on both children, so the period is the least
    // common multiple of all three.
    int64_t period() const override { return cappedLcm (cappedLcm (changed->period(), plain->period()), n); }

private:
    NodePtr plain;
    NodePtr changed;
    int32_t n;
};

} // namespace

NodePtr makeRev (NodePtr child) { return std::make_shared<RevNode> (std::move (child)); }
NodePtr makeShift (NodePtr child, double shift) { return std::make_shared<ShiftNode> (std::move (child), shift); }
NodePtr makeIter (NodePtr child, int32_t n) { return std::make_shared<IterNode> (std::move (child), n); }
NodePtr makePly (NodePtr child, int32_t n) { return std::make_shared<PlyNode> (std::move (child), n); }
NodePtr makeSwing (NodePtr child, double amount) { return std::make_shared<SwingNode> (std::move (child), amount); }
NodePtr makeAccel (NodePtr child, double factor) { return std::make_shared<AccelNode> (std::move (child), factor); }

NodePtr makeCc (NodePtr child, int32_t controller)
{
    return std::make_shared<FieldNode> (std::move (child), &Event::controller, controller);
}

NodePtr makeChannel (NodePtr child, int32_t channel)
{
    return std::make_shared<FieldNode> (std::move (child), &Event::channel, channel);
}

NodePtr makeRamp (NodePtr child, double fromLevel, double toLevel)
{
    return std::make_shared<RampNode> (std::move (child), fromLevel, toLevel);
}

NodePtr makeLane (NodePtr child, int32_t mode, int32_t amount,
                  std::function<int (int)> degreeOfPitch,
                  std::function<int (int)> pitchOfDegree)
{
    return std::make_shared<LaneNode> (std::move (child), mode, amount, std::move (degreeOfPitch), std::move (pitchOfDegree));
}

NodePtr makeChunk (NodePtr plain, NodePtr changed, int32_t n)
{
    return std::make_shared<ChunkNode> (std::move (plain), std::move (changed), n);
}

} // namespace quillmere
