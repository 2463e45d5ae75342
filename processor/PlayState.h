#pragma once

#include <cstdint>

// Where the player stood after its last block: the interface's view, at most one block old.
struct PlayState
{
    int64_t cycle = 0;
    double phase = 0.0;
    bool sounding = false;
};
