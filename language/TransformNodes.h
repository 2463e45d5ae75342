#pragma once

#include "language/Node.h"

#include <cstdint>
#include <functional>

namespace quillmere
{

// Nodes that change the events of their child: time, level, channel, controller and pitch.

NodePtr makeRev (NodePtr child);

// shift: fraction of the span, -1 < shift < 1.
NodePtr makeShift (NodePtr child, double shift);

// n below 2 is stored as 1 (plays the child unchanged).
NodePtr makeIter (NodePtr child, int32_t n);
NodePtr makePly (NodePtr child, int32_t n);

// Levels already divided by 127.
NodePtr makeRamp (NodePtr child, double fromLevel, double toLevel);

NodePtr makeSwing (NodePtr child, double amount);
NodePtr makeAccel (NodePtr child, double factor);
NodePtr makeCc (NodePtr child, int32_t controller);
NodePtr makeChannel (NodePtr child, int32_t channel);

constexpr int32_t laneTranspose = 0;
constexpr int32_t laneInvert = 1;

// amount: scale steps for transpose, 0 for invert. Empty callbacks leave the events alone.
NodePtr makeLane (NodePtr child, int32_t mode, int32_t amount,
                  std::function<int (int)> degreeOfPitch,
                  std::function<int (int)> pitchOfDegree);

// Each cycle one of n equal parts of the span plays `changed`, the rest plays `plain`.
NodePtr makeChunk (NodePtr plain, NodePtr changed, int32_t n);

} // namespace quillmere
