/*
 * Helpers that let tests drive the built VST3 bundle through JUCE's own VST3 host. They locate the
 * bundle and its shared library, describe and load the first plug-in type, and read or write the
 * plug-in's saved state. State passes through the host wrapper's XML envelope: componentState
 * takes the base64 IComponent child out of the host's binary XML, loadComponentState wraps a block
 * back into that shape, and stateTree and blockOf convert between such a block and the plug-in's
 * own XML tree. Failures are reported with ADD_FAILURE plus an empty or null result, so callers
 * still need their own ASSERT.
 */
#include "tests/hosting/HostedPlugin.h"

#include <gtest/gtest.h>

namespace ostinel::hosting
{

juce::File vst3Bundle()
{
    // The path comes from the OSTINEL_VST3_BUNDLE macro, so the build must define it.
    return juce::File (OSTINEL_VST3_BUNDLE);
}

juce::File vst3Library()
{
    // Searches recursively under Contents for any .so file; if there are several, the first one
    // found is used, and if there are none a default File is returned.
    const auto libraries = vst3Bundle().getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
    return libraries.isEmpty() ? juce::File() : libraries.getFirst();
}

juce::PluginDescription describePlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << vst3Bundle().getFullPathName();
        return {};
    }
    // Only the first type is used; any further types in the bundle are ignored.
    return *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    // A fresh description is taken on each call, so each instance is created on its own at the
    // given rate and block size.
    auto plugin = format.createInstanceFromDescription (describePlugin(), sampleRate, blockSize, error);
    if (plugin == nullptr)
        ADD_FAILURE() << "the host could not load the plug-in: " << error;
    return plugin;
}

juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    juce::MemoryBlock block;
    // If either step fails (the host state does not parse, or it has no IComponent child), the
    // block stays empty and the test is not failed here.
    if (auto head =
            juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (auto* component = head->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());
    return block;
}

void loadComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
{
    // Builds the same envelope that componentState reads, with only the IComponent child, so
    // passing componentState's result back here hands the plug-in its own bytes.
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (block.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

std::unique_ptr<juce::XmlElement> stateTree (juce::AudioPluginInstance& plugin)
{
    const auto block = componentState (plugin);
    // The plug-in's block is itself JUCE binary XML, so the same decoder applies; a block that is
    // empty or in another format yields null.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

juce::MemoryBlock blockOf (const juce::XmlElement& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (tree, block);
    return block;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

} // namespace ostinel::hosting
