#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Leaves a loaded state only the children that the loader understands: one "PARAM" per known
// parameter (the last of several, the one that plays), holding just its "id" and "value". The
// framework ties a parameter to the last child with its ID whatever that child's tag, while the
// values that play are read from "PARAM" children alone; anything else would make a save differ
// from what played. The state's own properties are untouched.
void keepOnlyParameterChildren (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree saved);
