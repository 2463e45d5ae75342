/*
 * Builds the node kinds a pattern tree is made of, with each kind's query and period. A query
 * fills a span of one cycle. Structural nodes split or shift the span and the cycle number and
 * pass them down. Hits add events to the shared list. Shaping and fast nodes work on the events
 * their child added after a recorded start index. Periods combine the children's periods so
 * callers know after how many cycles a render may repeat. The Euclidean rhythm is computed once,
 * when its node is built.
 */
#include "language/StructuralNodes.h"

#include "language/Chance.h"
#include "language/CycleMath.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{

namespace
{

constexpr double tolerance = 1e-9;

double widthOf (const Span& span) noexcept { return span.end - span.begin; }

// Whole copies a factor asks for; a factor within 1e-9 above a whole number counts as that number.
int64_t wholeCopies (double factor) noexcept
{
    // For example, 2.0000000005 gives 2 copies, and 2.5 gives 3, the last of which is cut short.
    return int64_t (std::ceil (factor - tolerance));
}

// Wrapping arithmetic: nested speed-ups multiply cycle numbers, and the reader bounds that product.
int64_t childCycle (int64_t cycle, int64_t k, int64_t i) noexcept
{
    // The sum is formed unsigned so that a product past the int64 range wraps rather than being
    // undefined; negative cycles still map through two's complement.
    return int64_t (uint64_t (cycle) * uint64_t (k) + uint64_t (i));
}

// The accessor lets one fold serve both weighted steps and plain node lists.
template <typename Children>
int64_t foldPeriods (const Children& children, NodePtr (*nodeOf) (const typename Children::value_type&))
{
    int64_t r = 1;
    for (const auto& c : children)
        r = cappedLcm (r, nodeOf (c)->period());
    return r;
}

NodePtr nodeOfPtr (const NodePtr& n) { return n; }
NodePtr nodeOfStep (const Step& s) { return s.node; }

class SeqNode final : public Node
{
public:
    explicit SeqNode (std::vector<Step> s) : steps (std::move (s))
    {
        // Weights are summed once, so each query only scales by them.
        for (const auto& step : steps)
            totalWeight += step.weight;
    }

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        // A total weight of zero or less would divide by that sum, so such a sequence adds
        // nothing.
        if (steps.empty() || totalWeight <= 0.0)
            return;

        const double width = widthOf (span);
        double s = 0.0;

        // Each step gets a share of the span in proportion to its weight: weights 1 and 2 over 0
        // to 1 give 0 to 1/3 and 1/3 to 1.
        for (const auto& step : steps)
        {
            step.node->query ({ span.begin + (s / totalWeight) * width, span.begin + ((s + step.weight) / totalWeight) * width },
                              cycle, seed, out);
            s += step.weight;
        }
    }

    int64_t period() const override { return foldPeriods (steps, nodeOfStep); }

private:
    std::vector<Step> steps;
    double totalWeight = 0.0;
};

class StackNode final : public Node
{
public:
    explicit StackNode (std::vector<NodePtr> l) : layers (std::move (l)) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        // Every layer fills the same span at the same cycle, so their events overlap in time.
        for (const auto& layer : layers)
            layer->query (span, cycle, seed, out);
    }

    int64_t period() const override { return foldPeriods (layers, nodeOfPtr); }

private:
    std::vector<NodePtr> layers;
};

class AltNode final : public Node
{
public:
    explicit AltNode (std::vector<NodePtr> a) : alternatives (std::move (a)) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        if (alternatives.empty())
            return;

        const auto n = int64_t (alternatives.size());
        // Cycle c plays alternative c mod n at that alternative's own cycle c div n, so each
        // alternative steps through its own cycles in turn. With n 3, cycle 7 plays alternative 1
        // at its cycle 2. Floor division keeps negative cycles on the same scheme.
        alternatives[size_t (floorMod (cycle, n))]->query (span, floorDiv (cycle, n), seed, out);
    }

    int64_t period() const override
    {
        if (alternatives.empty())
            return 1;

        // Each alternative advances only once every n outer cycles, so the combined period of the
        // alternatives is stretched by their count.
        return cappedPeriod (foldPeriods (alternatives, nodeOfPtr) * int64_t (alternatives.size()));
    }

private:
    std::vector<NodePtr> alternatives;
};

class ChoiceNode final : public Node
{
public:
    explicit ChoiceNode (std::vector<NodePtr> c) : choices (std::move (c)) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        if (choices.empty())
            return;

        const auto n = choices.size();
        const double u = chance (seed ^ 0xC0FFEEu, cycle, span.begin);
        // The clamp keeps a draw of exactly 1 from indexing past the last choice.
        const auto index = std::min (n - 1, size_t (u * double (n)));
        choices[index]->query (span, cycle, seed, out);
    }

    int64_t period() const override { return 1; }

private:
    std::vector<NodePtr> choices;
};

class ProbNode final : public Node
{
public:
    ProbNode (NodePtr c, double p) : child (std::move (c)), probability (p) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        // The child is queried only when the draw falls below the probability.
        if (chance (seed, cycle, span.begin) < probability)
            child->query (span, cycle, seed, out);
    }

    int64_t period() const override { return child->period(); }

private:
    NodePtr child;
    double probability;
};

class FastNode final : public Node
{
public:
    FastNode (NodePtr c, double f) : child (std::move (c)), factor (f) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        // With factor 1.5, k is 2 and each copy is span width divided by 1.5, so the second copy
        // reaches past the span end. That is why the events added from `first` on go through
        // clipTo with the span. Copy i plays child cycle cycle*k+i.
        const int64_t k = wholeCopies (factor);
        const double w = widthOf (span) / factor;
        const size_t first = out.count;

        for (int64_t i = 0; i < k; ++i)
        {
            const double begin = span.begin + double (i) * w;
            child->query ({ begin, begin + w }, childCycle (cycle, k, i), seed, out);
        }

        out.clipTo (first, span);
    }

    int64_t period() const override
    {
        const int64_t p = child->period();
        int64_t k = wholeCopies (factor);
        if (k < 2)
            k = 1;
        // Outer cycle c starts at child cycle c*k, which advances by k each cycle, so the child's
        // phase repeats after p/gcd(p,k) cycles; p 4 and k 2 give 2.
        const int64_t r = p / std::gcd (p, k);
        return r < 2 ? 1 : r;
    }

private:
    NodePtr child;
    double factor;
};

class SlowNode final : public Node
{
public:
    SlowNode (NodePtr c, int32_t d) : child (std::move (c)), divisor (d) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        // With divisor 3 and cycle 7, q is 2 and r is 1. The child's cycle 2 is laid over three
        // span widths, starting one width early, so this span shows its middle third.
        const int64_t q = floorDiv (cycle, divisor);
        const int64_t r = floorMod (cycle, divisor);
        const double width = widthOf (span);
        const double begin = span.begin - double (r) * width;
        const size_t first = out.count;

        child->query ({ begin, begin + double (divisor) * width }, q, seed, out);
        out.clipTo (first, span);
    }

    // Each child cycle lasts divisor outer cycles.
    int64_t period() const override { return cappedPeriod (child->period() * int64_t (divisor)); }

private:
    NodePtr child;
    int32_t divisor;
};

class EuclidNode final : public Node
{
public:
    EuclidNode (NodePtr c, int64_t hits, int64_t steps, int64_t rotation) : child (std::move (c))
    {
        const auto rhythm = euclideanRhythm (hits, steps);
        const auto n = int64_t (rhythm.size());
        // Rotation turns the rhythm left, and floorMod lets it be negative or larger than the step
        // count; 10010010 rotated by 1 becomes 00100101.
        const int64_t turn = n > 0 ? floorMod (rotation, n) : 0;

        for (int64_t i = 0; i < n; ++i)
            pattern.push_back (rhythm[size_t ((turn + i) % n)]);
    }

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        if (pattern.empty())
            return;

        // Each step gets an equal slot, and only hit slots query the child, all at the same cycle.
        const double w = widthOf (span) / double (pattern.size());

        for (size_t i = 0; i < pattern.size(); ++i)
            if (pattern[i])
                child->query ({ span.begin + double (i) * w, span.begin + double (i) * w + w }, cycle, seed, out);
    }

    int64_t period() const override { return child->period(); }

private:
    NodePtr child;
    std::vector<bool> pattern;
};

class HitNode final : public Node
{
public:
    HitNode (std::vector<int32_t> p, int32_t v) : pitches (std::move (p)), voicing (v)
    {
        // A hit with no pitches still sounds pitch 0.
        if (pitches.empty())
            pitches.push_back (0);
    }

    void query (const Span& span, int64_t, uint32_t, EventList& out) const override
    {
        const double width = widthOf (span);

        // A span no wider than the tolerance makes no event, so no zero-length event is added.
        if (width <= tolerance)
            return;

        // Every pitch gets an event over the whole span, so several pitches form a chord.
        for (const auto pitch : pitches)
        {
            Event e;
            e.start = span.begin;
            e.length = width;
            e.pitch = pitch;
            e.voicing = voicing;
            out.add (e);
        }
    }

    int64_t period() const override { return 1; }

private:
    std::vector<int32_t> pitches;
    int32_t voicing;
};

class RestNode final : public Node
{
public:
    void query (const Span&, int64_t, uint32_t, EventList&) const override {}
    int64_t period() const override { return 1; }
};

class ShapeNode final : public Node
{
public:
    ShapeNode (NodePtr c, double lf, double al, double gf, bool g)
        : child (std::move (c)), levelFactor (lf), absoluteLevel (al), gateFactor (gf), glide (g)
    {
    }

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        const size_t first = out.count;
        child->query (span, cycle, seed, out);

        for (size_t i = first; i < out.count; ++i)
        {
            Event& e = out[i];

            // A non-negative absolute level overrides what the child set; a negative one means
            // only the factor applies.
            if (absoluteLevel >= 0.0)
            {
                e.levelIsAbsolute = true;
                e.level = absoluteLevel;
            }
            else if (! e.levelIsAbsolute)
            {
                e.level *= levelFactor; // an absolute level set further down stays
            }

            // Gates multiply through nested shapes, and glide, once set, stays set.
            e.gate *= gateFactor;
            e.glide = e.glide || glide;
        }
    }

    int64_t period() const override { return child->period(); }

private:
    NodePtr child;
    double levelFactor;
    double absoluteLevel;
    double gateFactor;
    bool glide;
};

} // namespace

NodePtr makeSeq (std::vector<Step> steps) { return std::make_shared<SeqNode> (std::move (steps)); }
NodePtr makeStack (std::vector<NodePtr> layers) { return std::make_shared<StackNode> (std::move (layers)); }
NodePtr makeAlt (std::vector<NodePtr> alternatives) { return std::make_shared<AltNode> (std::move (alternatives)); }
NodePtr makeChoice (std::vector<NodePtr> choices) { return std::make_shared<ChoiceNode> (std::move (choices)); }
NodePtr makeProb (NodePtr child, double probability) { return std::make_shared<ProbNode> (std::move (child), probability); }
NodePtr makeFast (NodePtr child, double factor) { return std::make_shared<FastNode> (std::move (child), factor); }
NodePtr makeSlow (NodePtr child, int32_t divisor) { return std::make_shared<SlowNode> (std::move (child), divisor); }
NodePtr makeHit (std::vector<int32_t> pitches, int32_t voicing) { return std::make_shared<HitNode> (std::move (pitches), voicing); }
NodePtr makeRest() { return std::make_shared<RestNode>(); }

NodePtr makeEuclid (NodePtr child, int64_t hits, int64_t steps, int64_t rotation)
{
    return std::make_shared<EuclidNode> (std::move (child), hits, steps, rotation);
}

NodePtr makeShape (NodePtr child, double levelFactor, double absoluteLevel, double gateFactor, bool glide)
{
    return std::make_shared<ShapeNode> (std::move (child), levelFactor, absoluteLevel, gateFactor, glide);
}

std::vector<bool> euclideanRhythm (int64_t hits, int64_t steps)
{
    // No steps give an empty rhythm, and hits outside 1 to steps-1 give all hits or none.
    if (steps <= 0)
        return {};
    if (hits >= steps)
        return std::vector<bool> (size_t (steps), true);
    if (hits <= 0)
        return std::vector<bool> (size_t (steps), false);

    using Group = std::vector<bool>;
    // Hits and rests start as one-element groups. Each round appends one rest group to each hit
    // group, and the leftovers of the longer side become the new remainder. This repeats until at
    // most one remainder group is left.
    std::vector<Group> a (size_t (hits), Group { true });
    std::vector<Group> b (size_t (steps - hits), Group { false });

    while (b.size() >= 2)
    {
        const size_t m = std::min (a.size(), b.size());
        std::vector<Group> joined;
        joined.reserve (m);

        for (size_t j = 0; j < m; ++j)
        {
            Group g = a[j];
            g.insert (g.end(), b[j].begin(), b[j].end());
            joined.push_back (std::move (g));
        }

        // Tracing 3 hits in 8: the groups become 10 10 10 with 0 0 left, then 100 100 with 10
        // left, giving 10010010.
        std::vector<Group> rest = a.size() > m ? std::vector<Group> (a.begin() + long (m), a.end())
                                               : std::vector<Group> (b.begin() + long (m), b.end());
        a = std::move (joined);
        b = std::move (rest);
    }

    std::vector<bool> result;
    result.reserve (size_t (steps));
    // The paired groups come first, then the remainder.
    for (const auto* groups : { &a, &b })
        for (const auto& g : *groups)
            result.insert (result.end(), g.begin(), g.end());
    return result;
}

} // namespace quillmere
