#pragma once

#include "processor/AtomicPair.h"

#include <cstdint>

// The host's time signature as the last block played it; 4/4 when the host gives none.
struct TimeSignature
{
    int32_t numerator = 4;
    int32_t denominator = 4;

    double quarterNotesPerBar() const noexcept { return 4.0 * numerator / denominator; }
};

using AtomicTimeSignature = AtomicPair<TimeSignature>;
