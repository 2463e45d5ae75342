#pragma once

#include "vocabulary/PitchWord.h"

#include <juce_core/juce_core.h>

#include <algorithm>

// How an event becomes MIDI, shared by the block processing and the clip export so that a
// clip holds what the player sends.

// An event's own channel wins; otherwise drums go to the drum channel and the rest to the channel.
inline int outputChannel (int eventChannel, int pitchWord, int channel, int drumChannel) noexcept
{
    if (eventChannel > 0)
        return juce::jlimit (1, 16, eventChannel);
    const bool drum = pitchWord >= ostinel::pitchword::drumBase && pitchWord < ostinel::pitchword::degreeFirst;
    return drum ? drumChannel : channel;
}

inline int controllerValueFor (double level) noexcept
{
    const double scaled = level * 127.0;
    return scaled > 0.0 ? juce::roundToInt (std::min (scaled, 127.0)) : 0;
}

// Bars a cycle lasts by "cycle" choice; 0 for the ones a beat or two long.
inline int cycleBarsFor (int cycleIndex) noexcept
{
    constexpr int bars[] = { 0, 0, 1, 2, 4 };
    return bars[juce::jlimit (0, 4, cycleIndex)];
}

// Cycle lengths in quarter notes by "cycle" choice; the bar-long ones follow the time signature.
inline double cycleBeatsFor (int cycleIndex, double quarterNotesPerBar) noexcept
{
    switch (juce::jlimit (0, 4, cycleIndex))
    {
        case 0: return 1.0;
        case 1: return 2.0;
        default: return cycleBarsFor (cycleIndex) * quarterNotesPerBar;
    }
}
