#pragma once

#include "language/CycleSource.h"
#include "language/Node.h"

namespace quillmere
{

// A compiled node tree with its seed; copying shares the tree.
class Pattern : public CycleSource
{
public:
    Pattern() = default;
    explicit Pattern (NodePtr rootNode, uint32_t patternSeed = 0) : root (std::move (rootNode)), seed (patternSeed) {}

    bool isEmpty() const override { return root == nullptr; }
    void render (int64_t cycle, EventList& out) const override;

    int64_t period() const;

    // Cycles after which the events really repeat, at most the period.
    int64_t loopLength() const;

    bool sameAs (const Pattern& other, int64_t cycles) const;

    // Events per cycle over the first period, at most eight cycles, rounded down.
    int averageEvents() const;

    // The same, rendering into lists the caller keeps for many calls (each cleared before a
    // cycle) rather than lists of their own; lists of 1024 events give the same answers.
    bool sameAs (const Pattern& other, int64_t cycles, EventList& mine, EventList& theirs) const;
    int averageEvents (EventList& events) const;

    NodePtr root;
    uint32_t seed = 0;
};

} // namespace quillmere
