#pragma once

#include <cstdint>

namespace quillmere
{

// What the player left out, for its fixed capacities, in the cycle playing and the one before.
struct PlayLimits
{
    // Events the cycle's render made when the event list could not hold them all; 0 when all fitted.
    int64_t eventsMade = 0;
    // Notes not started because every voice was sounding.
    int64_t notesWithoutVoice = 0;
    // Notes and controller values not sent because the block's output queue was full.
    int64_t messagesOverQueue = 0;
};

} // namespace quillmere
