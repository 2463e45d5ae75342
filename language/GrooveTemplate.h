#pragma once

#include <cstdint>

namespace quillmere
{

// One groove's grid, timing shifts and level factors. The defaults are a
// neutral template: it moves and scales nothing, whatever the swing amount.
struct GrooveTemplate
{
    static constexpr int32_t maxSteps = 16;

    double grid = 0.0;  // cycles per step; 1e-6 or less derives the grid from the events
    int32_t count = 1;
    double timing[maxSteps] = {};
    double level[maxSteps] = { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                               1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };
};

} // namespace quillmere
