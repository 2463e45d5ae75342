#pragma once

namespace ostinel::pitchword
{

// Ranges of the integer pitch word carried by every event.
constexpr int noteBase = 128;   // 128 + MIDI note
constexpr int drumBase = 256;   // 256 + MIDI note, never transposed
constexpr int degreeFirst = 384;
constexpr int degreeBase = 512; // 512 + degree, degree -128 .. 127
constexpr int chordToneBase = 640; // 640 + (degree + 128) x 32 + semitones
constexpr int chordToneSpan = 32;

// The value that stands for "no pitch" wherever an int degree or note is expected.
constexpr int noPitch = -100000;

} // namespace ostinel::pitchword
