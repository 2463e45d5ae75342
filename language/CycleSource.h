#pragma once

#include "language/EventList.h"

#include <cstdint>

namespace quillmere
{

// What the player plays: one cycle at a time.
class CycleSource
{
public:
    virtual ~CycleSource() = default;

    virtual bool isEmpty() const = 0;

    // Appends the cycle's events, starts in [0, 1); callers clear `out` first.
    virtual void render (int64_t cycle, EventList& out) const = 0;
};

} // namespace quillmere
