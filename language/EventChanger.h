#pragma once

#include "language/Node.h"

#include <utility>

namespace quillmere
{

// Base for the nodes that query their child over the same span and then change its new events.
class EventChanger : public Node
{
public:
    explicit EventChanger (NodePtr c) : child (std::move (c)) {}

    void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const override
    {
        const size_t first = out.count;
        child->query (span, cycle, seed, out);
        change (span, cycle, seed, first, out);
    }

    int64_t period() const override { return child->period(); }

protected:
    // The child's events are out[first] onwards.
    virtual void change (const Span& span, int64_t cycle, uint32_t seed, size_t first, EventList& out) const = 0;

    NodePtr child;
};

} // namespace quillmere
