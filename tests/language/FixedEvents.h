#pragma once

#include "language/Node.h"

#include <vector>

// A node that writes the same events into every query, whatever the span: exact inputs for the nodes under test.
namespace ostinel::test
{

class FixedEventsNode final : public quillmere::Node
{
public:
    explicit FixedEventsNode (std::vector<quillmere::Event> e, int64_t p = 1) : events (std::move (e)), cyclePeriod (p) {}

    void query (const quillmere::Span&, int64_t, uint32_t, quillmere::EventList& out) const override
    {
        for (const auto& e : events)
            out.add (e);
    }

    int64_t period() const override { return cyclePeriod; }

private:
    std::vector<quillmere::Event> events;
    int64_t cyclePeriod;
};

inline quillmere::Event note (double start, double length, int32_t pitch = 1)
{
    quillmere::Event e;
    e.start = start;
    e.length = length;
    e.pitch = pitch;
    return e;
}

inline quillmere::NodePtr fixed (std::vector<quillmere::Event> events, int64_t period = 1)
{
    return std::make_shared<FixedEventsNode> (std::move (events), period);
}

} // namespace ostinel::test
