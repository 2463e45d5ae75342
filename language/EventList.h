#pragma once

#include "language/Event.h"
#include "language/Span.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmere
{

struct GrooveTemplate;

// Fixed-capacity event buffer: its storage is sized once, so rendering into it never allocates.
class EventList
{
public:
    explicit EventList (size_t capacity);

    size_t capacity() const noexcept { return events.size(); }

    void clear() noexcept
    {
        count = 0;
        overflow = false;
        dropped = 0;
    }

    void add (const Event& e) noexcept
    {
        if (count < events.size())
            events[count++] = e;
        else
        {
            overflow = true;
            ++dropped;
        }
    }

    // How many events the writers offered: those held and those a full list turned away, so
    // that an owner can say how many a render made beyond the capacity.
    size_t offered() const noexcept { return count + dropped; }

    // Drops or trims the events added since `first` so that they lie inside `span`.
    void clipTo (size_t first, const Span& span) noexcept;

    bool matches (const EventList& other) const noexcept;

    // Orders the held events by start time.
    void sortByStart() noexcept;

    // Feel passes, in render order before sorting: the event's index seeds its random values.
    void applyGroove (int64_t cycle, const GrooveTemplate& groove, double swing, double drift, bool driftVaries) noexcept;
    void applyHumanise (int64_t cycle, double humanise, bool driftVaries) noexcept;
    double grooveGrid() const noexcept;

    Event& operator[] (size_t i) noexcept { return events[i]; }
    const Event& operator[] (size_t i) const noexcept { return events[i]; }

    std::vector<Event> events;
    size_t count = 0;
    bool overflow = false;
    size_t dropped = 0;
};

} // namespace quillmere
