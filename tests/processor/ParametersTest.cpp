#include "ProcessorFixture.h"

#include "processor/ParameterLayout.h"
#include "processor/ValueTexts.h"
#include "vocabulary/Vocabulary.h"

namespace ostinel::test
{
namespace
{
using ParametersTest = ProcessorFixture;

struct ExpectedParameter
{
    const char* id;
    const char* name;
};

TEST_F (ParametersTest, HostSeesTheTwentyFourParametersInLayoutOrder)
{
    const ExpectedParameter expected[] = {
        { "octave", "Octave" },     { "velocity", "Velocity" },   { "channel", "Channel" },
        { "drumchannel", "Drum channel" }, { "groove", "Groove" }, { "gate", "Gate" },
        { "swing", "Swing" },       { "drift", "Drift" },         { "driftvary", "Drift Vary" },
        { "cycle", "Cycle" },       { "sync", "Tempo Source" },   { "evolve", "Evolve" },
        { "trigger", "Trigger" },   { "scale", "Scale" },         { "root", "Root" },
        { "snap", "Snap" },         { "voicing", "Voicing" },     { "inversion", "Inversion" },
        { "humanise", "Humanise" }, { "audition", "Audition" },   { "tone", "Tone" },
        { "volume", "Volume" },     { "bypass", "Bypass" },       { "tempo", "Tempo" },
    };

    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (expected)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, expected[i].id) << i;
        EXPECT_EQ (withId->getName (64), expected[i].name) << i;
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
    }
}

TEST_F (ParametersTest, FreshInstanceReadsTheDefaults)
{
    const auto swing = static_cast<float> (ostinel::Vocabulary::instance().grooveNames().indexOf ("Swing"));
    const std::pair<const char*, float> expected[] = {
        { "octave", 3.0f }, { "velocity", 100.0f }, { "channel", 1.0f },   { "drumchannel", 10.0f },
        { "groove", swing }, { "gate", 0.5f },      { "cycle", 2.0f },     { "volume", -6.0f },
        { "tempo", 120.0f }, { "inversion", 0.0f }, { "audition", 0.0f }, { "bypass", 0.0f },
    };

    for (const auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (processor->parameters.getRawParameterValue (id)->load(), value) << id;
}

struct TextCase
{
    juce::String (*text) (float, int);
    float value;
    const char* expected;
};

TEST (ValueTexts, FormatPercentVolumeAndTempo)
{
    const TextCase cases[] = {
        { percentText, 0.5f, "50 %" },      { percentText, 0.0f, "0 %" },       { percentText, 1.0f, "100 %" },
        { volumeText, -60.0f, "off" },      { volumeText, -59.0f, "off" },      { volumeText, -58.9f, "-59 dB" },
        { volumeText, -58.0f, "-58 dB" },   { volumeText, -6.0f, "-6 dB" },     { volumeText, 0.0f, "0 dB" },
        { tempoText, 120.0f, "120 bpm" },   { tempoText, 120.04f, "120 bpm" },  { tempoText, 100.02f, "100 bpm" },
        { tempoText, 100.5f, "100.5 bpm" }, { tempoText, 100.96f, "101 bpm" },  { tempoText, 96.5f, "96.5 bpm" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.value, 0), c.expected) << c.value;
}

TEST_F (ParametersTest, FloatParametersShowTheirValueTexts)
{
    const std::pair<const char*, const char*> expected[] = {
        { "gate", "50 %" }, { "volume", "-6 dB" }, { "tempo", "120 bpm" }, { "swing", "0 %" }
    };

    for (const auto& [id, text] : expected)
    {
        auto* parameter = processor->parameters.getParameter (id);
        EXPECT_EQ (parameter->getText (parameter->getValue(), 0), text) << id;
    }
}

TEST_F (ParametersTest, GrooveDefaultsToSwingUnlessItIsMissingOrFirst)
{
    const std::pair<juce::StringArray, int> cases[] = {
        { { "Straight", "Swing", "Shuffle" }, 1 },
        { { "Swing", "Straight" }, 0 },
        { { "Straight", "Shuffle" }, 0 },
        { { "Straight", "swing" }, 0 },
    };

    for (const auto& [grooves, expected] : cases)
    {
        auto layout = makeParameterLayout ({ grooves, { "Major", "Minor" }, { "Close", "Open" }, { "Pluck", "Keys" } });
        juce::AudioProcessorGraph host;
        juce::AudioProcessorValueTreeState tree (host, nullptr, "STATE", std::move (layout));
        EXPECT_FLOAT_EQ (tree.getRawParameterValue ("groove")->load(), static_cast<float> (expected))
            << grooves.joinIntoString (",");
    }
}

TEST_F (ParametersTest, ReadingRoundsTheSixMusicalParameters)
{
    setParameter ("scale", 2.0f);
    setParameter ("root", 7.0f);
    setParameter ("octave", 5.0f);
    setParameter ("snap", 3.0f);
    setParameter ("voicing", 4.0f);
    setParameter ("inversion", -2.0f);

    const auto reading = processor->currentReading();
    EXPECT_EQ (reading.scale, 2);
    EXPECT_EQ (reading.root, 7);
    EXPECT_EQ (reading.octave, 5);
    EXPECT_EQ (reading.snap, 3);
    EXPECT_EQ (reading.voicing, 4);
    EXPECT_EQ (reading.inversion, -2);
}

TEST_F (ParametersTest, TraceSwitchSelectsEveryCycleThroughTheParameterRange)
{
    ::setenv ("OSTINEL_TRACE_EVOLVE", "1", 1);
    OstinelProcessor traced;
    ::unsetenv ("OSTINEL_TRACE_EVOLVE");

    EXPECT_FLOAT_EQ (traced.parameters.getRawParameterValue ("evolve")->load(), 1.0f);
    EXPECT_EQ (traced.parameters.getParameter ("evolve")->getCurrentValueAsText(), "Every cycle");
}
} // namespace
} // namespace ostinel::test
