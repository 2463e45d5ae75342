#pragma once

#include <algorithm>
#include <cstdint>

namespace ostinel
{

// The musical context every pitch calculation takes: key, scale, snapping and chord shaping.
struct Reading
{
    int32_t scale = 0;
    int32_t root = 0;
    int32_t octave = 3;
    int32_t snap = 0;
    int32_t voicing = 0;
    int32_t inversion = 0;
};

inline bool operator== (const Reading& a, const Reading& b) noexcept
{
    return a.scale == b.scale && a.root == b.root && a.octave == b.octave && a.snap == b.snap &&
           a.voicing == b.voicing && a.inversion == b.inversion;
}

inline bool operator!= (const Reading& a, const Reading& b) noexcept
{
    return ! (a == b);
}

// Middle C (60) is C3, so root 0 at octave 3 gives 60.
inline int keyNote (const Reading& reading) noexcept
{
    const int64_t key = int64_t (reading.root) + 12 * int64_t (reading.octave) + 24;
    return int (std::clamp<int64_t> (key, 0, 127));
}

} // namespace ostinel
