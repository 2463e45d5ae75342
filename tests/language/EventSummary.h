/*
 * Helpers that turn events into the short text below so tests can compare a whole rendering as one
 * string; renderNode queries one span of one cycle into a 256-event list before summarising it.
 */
#pragma once

#include "language/CycleSource.h"
#include "language/Node.h"

#include <cstdio>
#include <string>

// One cycle's events as short text, "a 0 0.5; b 0.5 0.5": letter pitch word, start, length.
namespace ostinel::test
{

inline std::string summarise (const quillmere::EventList& list)
{
    std::string text;

    for (size_t i = 0; i < list.count; ++i)
    {
        const auto& e = list[i];
        char buffer[64];
        // Pitch words 1 to 26 become a to z, so 3 prints c; any other pitch prints a question
        // mark.
        const char letter = e.pitch >= 1 && e.pitch <= 26 ? char ('a' + e.pitch - 1) : '?';
        // %.6g keeps six significant digits, so a start of 1/3 prints as 0.333333.
        std::snprintf (buffer, sizeof buffer, "%s%c %.6g %.6g", text.empty() ? "" : "; ", letter, e.start, e.length);
        text += buffer;
    }

    return text;
}

inline std::string renderNode (const quillmere::NodePtr& node, int64_t cycle, quillmere::Span span = { 0.0, 1.0 })
{
    quillmere::EventList list (256);
    node->query (span, cycle, 0, list);
    return summarise (list);
}

} // namespace ostinel::test
