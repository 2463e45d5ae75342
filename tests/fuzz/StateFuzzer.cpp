// Any bytes as a saved state: loaded into a new processor, a few blocks played, then saved. The
// saved state must load back to itself, so nothing a host stores is lost on the next round trip.
#include "FuzzSupport.h"

#include "processor/OstinelProcessor.h"

namespace
{
using namespace ostinel::fuzz;

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int blocks = 8;

class PlayingHost : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

juce::MemoryBlock saved (OstinelProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    startJuce();
    isolateUserFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    PlayingHost host;
    host.info.setBpm (120.0);
    host.info.setIsPlaying (true);

    OstinelProcessor processor;
    processor.setPlayHead (&host);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setStateInformation (data, static_cast<int> (size));

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    double ppq = 0.0;
    for (int block = 0; block < blocks; ++block)
    {
        host.info.setPpqPosition (ppq);
        midi.clear();
        processor.processBlock (audio, midi);
        // What the processor's timer does on the message thread between blocks.
        processor.player.collectRetired();
        ppq += blockSize * 2.0 / sampleRate;
    }

    const auto first = saved (processor);
    const auto pattern = processor.getPattern();
    processor.setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    require (processor.getPattern() == pattern, "a saved pattern loads back unchanged");
    require (saved (processor) == first, "a saved state loads back to itself");

    processor.releaseResources();
    return 0;
}
