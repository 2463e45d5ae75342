#pragma once

#include <juce_core/juce_core.h>

// Value-to-text functions of the float parameters; the length limit is not used.
juce::String percentText (float value, int maximumLength);
juce::String volumeText (float value, int maximumLength);
juce::String tempoText (float value, int maximumLength);
