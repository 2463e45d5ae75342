/*
 * Builds once, on first call, the parse options whose pitch lookup maps each word to a single lane
 * hashed from its bytes.
 */
#include "mutation/WordLanes.h"

#include <cstdint>

namespace quillmere
{

int wordLane (std::string_view word) noexcept
{
    uint32_t hash = 2166136261u;
    for (const char c : word)
    {
        hash ^= uint8_t (c);
        hash *= 16777619u;
    }
    // Lanes range from 0 to 65535.
    return int (hash & 0xffffu);
}

const ParseOptions& wordLanes()
{
    static const ParseOptions options = []
    {
        ParseOptions lanes;
        lanes.pitchWords = [] (std::string_view word) { return std::vector<int>{ wordLane (word) }; };
        return lanes;
    }();
    return options;
}

} // namespace quillmere
