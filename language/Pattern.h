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

    NodePtr root;
    uint32_t seed = 0;
};

} // namespace quillmere
