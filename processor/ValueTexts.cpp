/*
 * Formats parameter values for display: a fraction as a whole percent, decibels with an "off"
 * floor, and tempo with one decimal only when it is not near a whole number.
 */
#include "processor/ValueTexts.h"

#include <cmath>

juce::String percentText (float value, int)
{
    return juce::String (juce::roundToInt (value * 100.0f)) + " %";
}

juce::String volumeText (float value, int)
{
    // Values of -59 dB and below read "off".
    if (value <= -59.0f)
        return "off";

    return juce::String (juce::roundToInt (value)) + " dB";
}

juce::String tempoText (float value, int)
{
    // Within 0.05 of a whole number: 120.04 shows "120 bpm" and 120.3 shows "120.3 bpm".
    const bool nearWhole = std::abs (value - std::round (value)) < 0.05f;
    const auto number = nearWhole ? juce::String (juce::roundToInt (value)) : juce::String (value, 1);
    return number + " bpm";
}
