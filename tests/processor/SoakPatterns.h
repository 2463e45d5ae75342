#pragma once

#include <iterator>

namespace ostinel::test
{
// Patterns the soaks switch between: notes, drums, degrees, chords, channels, chance and silence.
inline const char* const soakPatterns[] = {
    "[c3 e3& g3 b3&]*2",
    "[bd*4, hh*16, ~ sn]",
    "0 2 4 <6 7>",
    "chords = <c3'maj a2'min>\n0 2 4",
    "c3'maj7'drop2 ~ e3'min&",
    "channel(3, c3*3) channel(12, bd)",
    "x? x*2 [x x x]",
    "",
};
} // namespace ostinel::test
