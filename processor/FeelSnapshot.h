#pragma once

#include <cstdint>

// The feel parameters as the editor's groove and drift displays read them: plain values, unclamped.
struct FeelSnapshot
{
    double swing = 0.0;
    double drift = 0.0;
    double gate = 0.5;
    bool driftVaries = false;
    double humanise = 0.0;
    int32_t groove = 0;
};
