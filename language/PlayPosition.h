#pragma once

namespace quillmere
{

// Tempo and transport for one block.
struct PlayPosition
{
    double bpm = 120.0;
    double ppq = 0.0;  // host position in quarter notes, valid when hostPlaying and hasPosition
    bool hostPlaying = false;
    // A playing host that reports no position is followed on the player's own clock;
    // otherwise every block would start at the same position and replay it.
    bool hasPosition = true;
    // The host loops back to loopStartPpq from loopEndPpq, where it ends the block that reaches it.
    bool looping = false;
    double loopEndPpq = 0.0;
    // The bar in force at the block's start, in quarter notes, and where the host says it began.
    double barBeats = 4.0;
    bool hasBarStart = false;
    double barStartPpq = 0.0;
    double loopStartPpq = 0.0;
};

} // namespace quillmere
