#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A host transport the benchmark moves by hand, playing at the given tempo.
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    explicit MovingPlayHead (double bpm)
    {
        info.setBpm (bpm);
        info.setIsPlaying (true);
    }

    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
