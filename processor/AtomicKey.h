#pragma once

#include "processor/AtomicPair.h"

#include <cstdint>

// The MIDI note that plain hits sound and the play-the-key offset, which change together.
struct Key
{
    int32_t note = 60;
    int32_t offset = 0;
};

using AtomicKey = AtomicPair<Key>;
