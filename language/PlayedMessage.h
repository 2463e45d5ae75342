#pragma once

#include <cstdint>

namespace quillmere
{

// One message of a block; the pitch word is resolved to a MIDI note later.
struct PlayedMessage
{
    int32_t sampleOffset = 0;
    int32_t pitch = 0;
    double level = 0.0;
    bool noteOn = false;
    bool levelIsAbsolute = false;
    int32_t channel = 0;  // 0 = the processor's channel
    bool glide = false;
    int32_t controller = -1;  // -1 for notes
};

} // namespace quillmere
