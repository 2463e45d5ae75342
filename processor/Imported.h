#pragma once

#include <juce_core/juce_core.h>

// The most notes an import reads from one file.
constexpr int mostImportedNotes = 2048;

// What reading a MIDI file gives: one cycle of notation and the settings that fit it.
struct Imported
{
    juce::String text;
    // Choice index of the "cycle" parameter (0..4 = 1 beat, 2 beats, 1, 2 or 4 bars).
    int cycle = 2;
    int velocity = 100;
    // A message for the user; empty when the file was read.
    juce::String error;
    // Notes past the most an import reads, which the text leaves out.
    int leftOut = 0;
};
