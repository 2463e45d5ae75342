#pragma once

#include "language/GrooveTemplate.h"

namespace quillmere
{

// The play parameters for one block.
struct PlaySettings
{
    double cycleBeats = 4.0;
    // Bars a cycle lasts when it is bar-long (then it begins on the host's bar lines); 0 otherwise.
    int cycleBars = 0;
    double gate = 1.0;
    double swing = 0.0;
    GrooveTemplate groove;
    double drift = 0.0;
    double humanise = 0.0;
    bool driftVaries = false;
    bool freeRunning = false;
    bool bypassed = false;
};

} // namespace quillmere
