// What a host shows and automates of the parameters, and a project saved by an earlier build.

#include "tests/hosting/HostedPlugin.h"

#include <gtest/gtest.h>

#include <map>

using namespace ostinel::hosting;

namespace
{
// Maps each PARAM child's "id" attribute to its "value" from the plug-in's state tree; the map is
// empty when stateTree gives no tree, and a repeated id keeps its last value.
std::map<juce::String, double> savedValues (juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, double> values;
    if (auto tree = stateTree (plugin))
        for (auto* param : tree->getChildWithTagNameIterator ("PARAM"))
            values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    return values;
}
} // namespace

TEST (HostedParameters, WholeNumberParametersAreSteppedForTheHost)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    struct Stepped
    {
        const char* name;
        int steps;
        float normalised; // a host's value between two steps
        const char* shown;
    };
    // Each normalised value lies between two steps, so the expected text shows which whole number
    // the host displays for it, not only that the parameter is discrete.
    const Stepped cases[] = {
        {"Octave", 9, 0.50387f, "4"},   {"Velocity", 127, 0.7f, "89"}, {"Channel", 16, 0.2f, "4"},
        {"Drum channel", 16, 0.8f, "13"}, {"Inversion", 7, 0.81f, "2"},
    };
    for (const auto& c : cases)
    {
        auto* parameter = parameterNamed (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_TRUE (parameter->isDiscrete()) << c.name;
        EXPECT_EQ (parameter->getNumSteps(), c.steps) << c.name;
        EXPECT_EQ (parameter->getText (c.normalised, 100), c.shown) << c.name;
    }

    // The continuous parameters must not be stepped; a name the plug-in lacks is skipped rather
    // than failed.
    for (const auto* name : {"Gate", "Swing", "Drift", "Humanise", "Volume", "Tempo"})
        if (auto* parameter = parameterNamed (*plugin, name))
            EXPECT_FALSE (parameter->isDiscrete()) << name;
}

TEST (HostedParameters, TheHostsBypassIsOurs)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    // Exactly one parameter may be called Bypass, so the host's bypass control and the plug-in's
    // own are the same parameter rather than two.
    int named = 0;
    for (auto* parameter : plugin->getParameters())
        named += parameter->getName (100) == "Bypass" ? 1 : 0;
    EXPECT_EQ (named, 1);

    // Setting the host's bypass must show in the saved state under the id "bypass", which proves
    // it drives the plug-in's own parameter.
    hostBypass->setValueNotifyingHost (1.0f);
    EXPECT_EQ (savedValues (*plugin)["bypass"], 1.0);
    hostBypass->setValueNotifyingHost (0.0f);
    EXPECT_EQ (savedValues (*plugin)["bypass"], 0.0);
}

// The host's whole state of a project saved by the build before whole numbers were stepped and
// the host's bypass was ours (commit 2fdf541): every parameter automated away from its default,
// Octave at a host's value between two steps, our Bypass on and the wrapper's own off.
TEST (HostedParameters, AProjectSavedByAnEarlierBuildLoadsUnchanged)
{
    juce::MemoryBlock saved;
    // The saved project is read from the path in OSTINEL_EARLIER_HOST_STATE; without it nothing
    // below can be checked, so the test stops.
    ASSERT_TRUE (juce::File (OSTINEL_EARLIER_HOST_STATE).loadFileAsData (saved));

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    auto tree = stateTree (*plugin);
    ASSERT_NE (tree, nullptr);
    const std::pair<const char*, const char*> properties[] = {
        {"pattern", "// bass\nc2 ~ [eb2 g2] <bb1 f2>"}, {"slot", "1"}, {"slot0", "bd*4, ~ sn"},
        {"slot3", "0 2 4 <5 7>"}, {"chain", "2"}, {"mutateIntent", "12"},
    };
    // The text attributes must come back exactly, comment lines and newlines included.
    for (const auto& [name, value] : properties)
        EXPECT_EQ (tree->getStringAttribute (name), value) << name;

    const std::pair<const char*, double> values[] = {
        {"octave", 4},      {"velocity", 89},    {"channel", 4},        {"drumchannel", 13}, {"groove", 11},
        {"gate", 0.3445},   {"swing", 0.42},     {"drift", 0.13},       {"driftvary", 1},    {"cycle", 3},
        {"sync", 1},        {"evolve", 2},       {"trigger", 1},        {"scale", 4},        {"root", 6},
        {"snap", 2},        {"voicing", 5},      {"inversion", 2},      {"humanise", 0.27},  {"audition", 1},
        {"tone", 2},        {"volume", -12},     {"bypass", 1},         {"tempo", 106.7},
    };
    auto loaded = savedValues (*plugin);
    // Equal counts mean the state holds no parameter beyond the expected ones; an id missing from
    // the state reads as 0 through the map's operator[].
    EXPECT_EQ (loaded.size(), std::size (values));
    // The tolerance absorbs float rounding of normalised values, for example Gate at 0.3445 or
    // Tempo at 106.7.
    for (const auto& [id, value] : values)
        EXPECT_NEAR (loaded[id], value, 1.0e-5) << id;

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    // A value of at least 0.5 is read as on, so the host shows the project's Bypass as on after
    // loading.
    EXPECT_GE (plugin->getBypassParameter()->getValue(), 0.5f) << "the host shows the project's Bypass";
}
