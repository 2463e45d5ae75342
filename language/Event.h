#pragma once

#include <cstdint>

namespace quillmere
{

// One note or controller value inside one cycle, timed in fractions of that cycle.
struct Event
{
    double start = 0.0;
    double length = 0.0;
    int32_t pitch = 0;
    double level = 1.0;
    double gate = 1.0;
    bool levelIsAbsolute = false;
    int32_t channel = 0;
    bool glide = false;
    int32_t controller = -1;
    int32_t voicing = -1;
};

} // namespace quillmere
