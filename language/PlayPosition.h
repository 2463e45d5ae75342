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
};

} // namespace quillmere
