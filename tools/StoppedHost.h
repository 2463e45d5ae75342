#pragma once

#include "processor/OstinelProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A host's tempo and signature given to a processor without playing: the clip tool writes its
// clips in them, and the tests set them so.
namespace ostinel::tools
{
// A stopped host transport at the given tempo and signature.
class StoppedHost : public juce::AudioPlayHead
{
public:
    StoppedHost (double bpm, ::TimeSignature signature)
    {
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { signature.numerator, signature.denominator });
    }
    juce::Optional<PositionInfo> getPosition() const override { return info; }

private:
    PositionInfo info;
};

// One block in a stopped host, whose tempo and signature the processor then keeps.
inline void playOneBlockAt (OstinelProcessor& processor, double bpm, ::TimeSignature signature)
{
    StoppedHost playHead (bpm, signature);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 1);
    juce::AudioBuffer<float> audio (2, 1);
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
    processor.releaseResources();
    processor.setPlayHead (nullptr);
}
} // namespace ostinel::tools
