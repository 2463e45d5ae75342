// Any bytes as a saved state: loaded into a new processor, a few blocks played, then saved. That
// state must load back to the same pattern and parameter values, so nothing a host stores is lost.
#include "FuzzSupport.h"

#include "processor/OstinelProcessor.h"

#include <vector>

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

std::vector<float> parameterValues (OstinelProcessor& processor)
{
    std::vector<float> values;
    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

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
    const auto values = parameterValues (processor);
    processor.setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    require (processor.getPattern() == pattern, "a saved pattern loads back unchanged");
    const auto reloaded = parameterValues (processor);
    for (size_t i = 0; i < values.size(); ++i)
        if (reloaded[i] != values[i])
            std::fprintf (stderr, "%s: %g saved, %g loaded\n",
                          processor.getParameters()[static_cast<int> (i)]->getName (64).toRawUTF8(),
                          double (values[i]), double (reloaded[i]));
    require (reloaded == values, "saved parameter values load back unchanged");

    processor.releaseResources();
    return 0;
}
