#pragma once

#include "language/EventList.h"
#include "language/Span.h"

#include <cstdint>
#include <memory>

namespace quillmere
{

// A node of an immutable pattern tree: which events fall into this span of this cycle.
class Node
{
public:
    virtual ~Node() = default;

    // Appends to `out`; never touches events that were there before the call.
    virtual void query (const Span& span, int64_t cycle, uint32_t seed, EventList& out) const = 0;

    // Cycles after which the output repeats, 1 to 64.
    virtual int64_t period() const = 0;
};

using NodePtr = std::shared_ptr<const Node>;

} // namespace quillmere
