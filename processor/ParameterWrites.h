#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Sets a parameter by its plain value, snapped to a legal one, without a change gesture: for the
// processor's own settings as it is made, not for a user's gesture.
inline void setPlainValueNotifyingHost (juce::AudioProcessorValueTreeState& tree, const char* id, float plainValue)
{
    if (auto* parameter = tree.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}
