#pragma once

#include <cstdint>

// A pitch-bend ramp on one MIDI channel, from the previous note to the centre.
struct Glide
{
    double semitones = 0.0;
    double lengthSamples = 0.0;
    double elapsedSamples = 0.0;
    int32_t position = 0;
    bool active = false;
};
