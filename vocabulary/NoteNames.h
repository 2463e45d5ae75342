#pragma once

#include <string_view>

namespace ostinel
{

// A note name such as c3, C#3, cs3, bb or g8 as a MIDI note (middle C is c3), or -1.
int noteNumberFromName (std::string_view text);

// "C", "C#" ... "B" for a pitch class; the class is wrapped into 0 .. 11.
const char* sharpPitchName (int pitchClass);

} // namespace ostinel
