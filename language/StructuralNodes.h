#pragma once

#include "language/Node.h"

#include <cstdint>
#include <vector>

namespace quillmere
{

// One step of a sequence and its share of the sequence's time.
struct Step
{
    NodePtr node;
    double weight = 1.0;
};

NodePtr makeSeq (std::vector<Step> steps);
NodePtr makeStack (std::vector<NodePtr> layers);
NodePtr makeAlt (std::vector<NodePtr> alternatives);
NodePtr makeChoice (std::vector<NodePtr> choices);
NodePtr makeProb (NodePtr child, double probability);
NodePtr makeFast (NodePtr child, double factor);
NodePtr makeSlow (NodePtr child, int32_t divisor);
NodePtr makeEuclid (NodePtr child, int64_t hits, int64_t steps, int64_t rotation);
NodePtr makeHit (std::vector<int32_t> pitches, int32_t voicing);
NodePtr makeRest();

// absoluteLevel < 0 means none.
NodePtr makeShape (NodePtr child, double levelFactor, double absoluteLevel, double gateFactor, bool glide);

// Bjorklund's even spread of `hits` over `steps`, not rotated.
std::vector<bool> euclideanRhythm (int64_t hits, int64_t steps);

} // namespace quillmere
