/*
 * Checks the plug-in's saved state as a host stores and restores it. It covers the block's binary
 * layout, the defaults a fresh instance saves, an exact round trip between two instances after
 * edits and automation, and that malformed blocks change nothing. Every test goes through the
 * HostedPlugin helpers, so state always passes through the host wrapper's envelope. The local
 * helpers read a little-endian word, take a snapshot of all parameter values, set a parameter by
 * name and run one block.
 */
#include "tests/hosting/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace ostinel::hosting;

namespace
{
uint32_t readLittleEndian (const juce::MemoryBlock& block, size_t offset)
{
    // The caller keeps offset plus four within the block.
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    // Values follow the host's parameter order, so two instances can be compared index by index.
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Sets a parameter as a host's automation does: by name, with a normalised value.
void automate (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    // A missing name has already failed the test inside parameterNamed and is skipped here.
    if (auto* parameter = parameterNamed (plugin, name))
        parameter->setValueNotifyingHost (normalised);
}

void processOneBlock (juce::AudioPluginInstance& plugin)
{
    // Prepares at 48 kHz with 256-sample blocks and processes exactly one silent block.
    plugin.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}
} // namespace

TEST (HostedState, SavedBlockIsBinaryXmlWithRootState)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto block = componentState (*plugin);
    // More than nine bytes: eight for the two leading words, at least one byte of text, and the
    // terminating zero.
    ASSERT_GT (block.getSize(), 9u);

    // Bytes 0 to 3 must be this fixed word; bytes 4 to 7 give the length in bytes of the XML text
    // that follows.
    EXPECT_EQ (readLittleEndian (block, 0), 0x21324356u);
    const size_t length = readLittleEndian (block, 4);
    // Strictly less, so the byte after the text exists for the zero check.
    ASSERT_LT (8 + length, block.getSize());
    EXPECT_EQ (block[8 + length], 0) << "the XML text ends with one zero byte";

    const juce::String xmlText =
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (length));
    EXPECT_FALSE (xmlText.containsChar ('\n')) << "single-line XML";
    // The decoded text's UTF-8 size must equal the stored length, so the length counts bytes, not
    // characters.
    EXPECT_EQ (static_cast<size_t> (xmlText.getNumBytesAsUTF8()), length);

    auto tree = juce::parseXML (xmlText);
    ASSERT_NE (tree, nullptr);
    EXPECT_TRUE (tree->hasTagName ("STATE"));
}

TEST (HostedState, FreshInstanceHoldsDefaultsAPatternAndTheFirstRunMark)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto tree = stateTree (*plugin);
    ASSERT_NE (tree, nullptr);

    EXPECT_FALSE (tree->getStringAttribute ("pattern").isEmpty());
    EXPECT_TRUE (tree->getBoolAttribute ("firstrun"));

    std::map<juce::String, double> values;
    // PARAM children are keyed by id; a duplicated id would keep only its last value and lower the
    // count.
    for (auto* param : tree->getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    EXPECT_EQ (values.size(), 24u);

    const std::pair<const char*, double> defaults[] = {
        {"octave", 3}, {"velocity", 100}, {"channel", 1}, {"drumchannel", 10}, {"gate", 0.5},
        {"cycle", 2},  {"volume", -6},    {"tempo", 120}, {"audition", 0},     {"bypass", 0},
    };
    for (const auto& [id, value] : defaults)
        EXPECT_DOUBLE_EQ (values[id], value) << id;
}

TEST (HostedState, StateSavedByOneInstanceRestoresExactlyInAnother)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    auto edited = stateTree (*first);
    ASSERT_NE (edited, nullptr);
    // The edits touch the pattern, slots, chain and mutateIntent, and remove firstrun, so the
    // round trip must carry attributes beyond the parameters.
    edited->setAttribute ("pattern", "x [~ x] <x [x x]>");
    edited->setAttribute ("slot", 2);
    edited->setAttribute ("slot0", "x*4");
    edited->setAttribute ("slot5", "[x x x]");
    // A chain that keeps to the current slot (3), so the plug-in's timer leaves the text as loaded.
    edited->setAttribute ("chain", "3, 3 3");
    edited->setAttribute ("mutateIntent", 9);
    edited->removeAttribute ("firstrun");
    // Loaded into the first instance, so what is saved later is what the plug-in itself kept of
    // the edits.
    loadComponentState (*first, blockOf (*edited));

    // Octave 5, swing 25 %, tone "Bell", tempo 96.5 bpm, inversion -2.
    const std::pair<const char*, float> automation[] = {
        {"Octave", 0.625f}, {"Swing", 0.25f}, {"Tone", 1.0f}, {"Tempo", 0.2825f}, {"Inversion", 1.0f / 6.0f},
    };
    // Normalised values, as a host's automation sends them; the matching plain values are checked
    // at the end.
    for (const auto& [name, value] : automation)
        automate (*first, name, value);
    processOneBlock (*first);

    const auto saved = componentState (*first);
    // The saved bytes go to the second instance unchanged.
    loadComponentState (*second, saved);

    // Both trees are read after the restore, so the first instance's tree reflects its processed
    // block as well.
    auto firstTree = stateTree (*first);
    auto secondTree = stateTree (*second);
    ASSERT_NE (firstTree, nullptr);
    ASSERT_NE (secondTree, nullptr);
    EXPECT_EQ (firstTree->getStringAttribute ("pattern"), "x [~ x] <x [x x]>");
    EXPECT_EQ (firstTree->getStringAttribute ("chain"), "3, 3 3");
    EXPECT_FALSE (secondTree->hasAttribute ("firstrun"));
    // Passing true ignores attribute order; everything else must match.
    EXPECT_TRUE (secondTree->isEquivalentTo (firstTree.get(), true)) << "saved:\n"
                                                                     << firstTree->toString() << "\nrestored:\n"
                                                                     << secondTree->toString();
    // Exact float equality: every normalised value must come back bit for bit.
    EXPECT_EQ (parameterValues (*second), parameterValues (*first));

    std::map<juce::String, double> restored;
    for (auto* param : secondTree->getChildWithTagNameIterator ("PARAM"))
        restored[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    const std::pair<const char*, double> plainValues[] = {
        {"octave", 5}, {"swing", 0.25}, {"tone", 3}, {"tempo", 96.5}, {"inversion", -2},
    };
    for (const auto& [id, value] : plainValues)
        EXPECT_NEAR (restored[id], value, 1.0e-6) << id;
}

TEST (HostedState, InvalidBlocksChangeNothing)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto before = stateTree (*plugin);
    ASSERT_NE (before, nullptr);

    // Well-formed binary XML whose root is not STATE.
    juce::XmlElement wrongRoot ("NOTSTATE");
    wrongRoot.setAttribute ("pattern", "x x x");
    // Only eight bytes, leaving no room for text after the two leading words.
    const char eightBytes[8] = {0x56, 0x43, 0x32, 0x21, 0x7F, 0, 0, 0};
    // Plain text with no leading words; sizeof includes its terminating zero.
    const char garbage[] = "not a saved state at all, just text";

    const std::pair<const char*, juce::MemoryBlock> blocks[] = {
        {"wrong root", blockOf (wrongRoot)},
        {"eight bytes", juce::MemoryBlock (eightBytes, sizeof (eightBytes))},
        {"garbage", juce::MemoryBlock (garbage, sizeof (garbage))},
    };
    // Every bad block goes into the same instance, and after each one the tree must still equal
    // the one taken before any of them were loaded.
    for (const auto& [what, block] : blocks)
    {
        loadComponentState (*plugin, block);
        auto after = stateTree (*plugin);
        ASSERT_NE (after, nullptr) << what;
        EXPECT_TRUE (after->isEquivalentTo (before.get(), true)) << what;
    }
}
