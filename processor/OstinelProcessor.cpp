#include "processor/OstinelProcessor.h"

OstinelProcessor::OstinelProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

void OstinelProcessor::prepareToPlay (double, int) {}

void OstinelProcessor::releaseResources() {}

void OstinelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* OstinelProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OstinelProcessor();
}
