#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ostinel::hosting
{

juce::File vst3Bundle();

// The shared object inside the bundle, where the module's exported entry points live.
juce::File vst3Library();

// The first plug-in type the host finds in the bundle; the test fails when there is none.
juce::PluginDescription describePlugin();

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512);

// The plug-in's own saved block, as the host's state carries it for the audio module.
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin);

// Restores a block through the host, the way a host reopens a project.
void loadComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block);

// The state tree inside the plug-in's saved block; null when the block holds none.
std::unique_ptr<juce::XmlElement> stateTree (juce::AudioPluginInstance& plugin);

juce::MemoryBlock blockOf (const juce::XmlElement& tree);

// The parameter a host shows by that name; the test fails when there is none.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

} // namespace ostinel::hosting
