/*
 * Holds the out-of-line EventList passes. clipTo keeps a writer's newly added events inside a
 * span. sortByStart orders the held events by start time. matches compares two lists event by
 * event, treating times and levels within a small tolerance as equal.
 */
#include "language/EventList.h"

#include <algorithm>
#include <cmath>

namespace quillmere
{

namespace
{
// Values closer than this count as equal, so times reached by different floating-point arithmetic
// still match or land on a span's edge.
constexpr double tolerance = 1e-9;

bool near (double a, double b) noexcept { return std::abs (a - b) <= tolerance; }
} // namespace

EventList::EventList (size_t capacity) : events (capacity) {}

void EventList::clipTo (size_t first, const Span& span) noexcept
{
    // Compacts in place: `kept` trails `i`, so surviving events slide down over dropped ones, and
    // events before `first` are never touched.
    size_t kept = first;

    for (size_t i = first; i < count; ++i)
    {
        Event e = events[i];
        // With span end 0.5, an event at 0.4 of length 0.3 keeps 0.1; one starting at or after the
        // end gets a clipped length of zero or less and is dropped.
        const double clipped = std::min (span.end, e.start + e.length) - e.start;

        // An event starting before the span is dropped, not trimmed.
        if (e.start >= span.begin - tolerance && clipped > tolerance)
        {
            e.length = clipped;
            events[kept++] = e;
        }
    }

    count = kept;
}

void EventList::sortByStart() noexcept
{
    std::sort (events.begin(), events.begin() + static_cast<std::ptrdiff_t> (count),
               [] (const Event& a, const Event& b) { return a.start < b.start; });
}

bool EventList::matches (const EventList& other) const noexcept
{
    if (count != other.count)
        return false;

    for (size_t i = 0; i < count; ++i)
    {
        const Event& a = events[i];
        const Event& b = other.events[i];

        // glide and controller count too: x and x& are different patterns.
        if (! near (a.start, b.start) || ! near (a.length, b.length) || ! near (a.level, b.level)
            || ! near (a.gate, b.gate) || a.pitch != b.pitch || a.levelIsAbsolute != b.levelIsAbsolute
            || a.channel != b.channel || a.glide != b.glide || a.controller != b.controller)
            return false;
    }

    return true;
}

} // namespace quillmere
