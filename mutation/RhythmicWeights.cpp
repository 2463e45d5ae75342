/*
 * Chooses a rhythmic op by a weighted draw: an intent row gives base weights, intent 0 scales them
 * by how busy the pattern is, and one unit() draw walks the running sum.
 */
#include "mutation/RhythmicOps.h"

#include <algorithm>

namespace quillmere
{

namespace
{

constexpr int weights[8][rhythmicOpCount] = {
    {3, 2, 2, 4, 2, 2, 2, 2, 1, 3, 2, 3, 3, 3, 2, 2, 1}, // Surprise me
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4, 0, 0, 0, 0, 0, 0}, // Push
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 2, 0, 0, 0}, // Fill
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}, // Ghost
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 8, 0, 0, 0}, // Roll
    {0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 8, 0, 0}, // Space
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0}, // Answer
    {0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, // Shuffle
};

constexpr bool growing[rhythmicOpCount] = {0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0};
constexpr bool thinning[rhythmicOpCount] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0};

} // namespace

RhythmicOp chooseRhythmicOp (MutationRng& rng, int complexity, int intent)
{
    intent = std::clamp (intent, 0, 7);
    // Complexity 8 gives busy 0.5, so growing ops keep their weight and thinning ops are scaled by
    // 1.75; at complexity 0 growing ops double and thinning ops halve.
    const double busy = intent == 0 ? std::clamp (complexity / 16.0, 0.0, 1.0) : 0.0;
    const double grow = 2.0 * (1.0 - busy);
    const double thin = 0.5 + 2.5 * busy;

    double w[rhythmicOpCount];
    double sum = 0.0;
    for (int op = 0; op < rhythmicOpCount; ++op)
    {
        w[op] = weights[intent][op];
        // The last op, Rotate, is never scaled; thinning ops are scaled by 0.5 for every nonzero
        // intent, where busy is 0.
        if (op < rhythmicOpCount - 1)
        {
            if (growing[op] && intent == 0)
                w[op] *= grow;
            if (thinning[op])
                w[op] *= thin;
        }
        sum += w[op];
    }

    double r = rng.unit() * sum;
    for (int op = 0; op < rhythmicOpCount; ++op)
    {
        r -= w[op];
        if (r < 0.0)
            return static_cast<RhythmicOp> (op);
    }
    // A fallback for when rounding leaves r at or above zero after the last weight.
    return RhythmicOp::Vary;
}

} // namespace quillmere
