/*
 * Checks the parameter layout the host sees: ids, names and order, each parameter's JUCE type,
 * range, step and default, the choice lists, the value texts and how currentReading rounds values.
 * makeParameterLayout is also built against a bare AudioProcessorGraph with made-up groove lists
 * to test how the groove default is picked. An environment switch, read when a processor is built,
 * changes the evolve default.
 */
#include "ProcessorFixture.h"

#include "processor/ParameterLayout.h"
#include "processor/ValueTexts.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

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
    // The count must match exactly, so each new parameter needs a row here, in layout order.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (expected)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, expected[i].id) << i;
        EXPECT_EQ (withId->getName (64), expected[i].name) << i;
        // Every parameter carries version hint 1.
        EXPECT_EQ (withId->getVersionHint(), 1) << i;
    }
}

TEST_F (ParametersTest, EveryParameterHasItsKindRangeAndDefault)
{
    enum class Kind { integer, real, choice, flag };
    struct Case
    {
        const char* id;
        Kind kind;
        // low and high are the range ends, and step is its interval, 0 for continuous values;
        // initial is the default in plain units.
        float low, high, step, initial;
    };
    // Choice ranges run from 0 to one less than the number of choices, so cycle's 0 to 4 covers
    // its five choices. Groove and scale have no row because their lengths come from the
    // vocabulary.
    const Case cases[] = {
        { "octave", Kind::integer, 0, 8, 1, 3 },      { "velocity", Kind::integer, 1, 127, 1, 100 },
        { "channel", Kind::integer, 1, 16, 1, 1 },    { "drumchannel", Kind::integer, 1, 16, 1, 10 },
        { "gate", Kind::real, 0.05f, 1, 0, 0.5f },    { "swing", Kind::real, 0, 1, 0, 0 },
        { "drift", Kind::real, 0, 1, 0, 0 },          { "driftvary", Kind::flag, 0, 1, 1, 0 },
        { "cycle", Kind::choice, 0, 4, 1, 2 },        { "sync", Kind::choice, 0, 1, 1, 0 },
        { "evolve", Kind::choice, 0, 5, 1, 0 },       { "trigger", Kind::choice, 0, 2, 1, 0 },
        { "root", Kind::choice, 0, 11, 1, 0 },        { "snap", Kind::choice, 0, 3, 1, 0 },
        { "voicing", Kind::choice, 0, 13, 1, 0 },     { "inversion", Kind::integer, -3, 3, 1, 0 },
        { "humanise", Kind::real, 0, 1, 0, 0 },       { "audition", Kind::flag, 0, 1, 1, 0 },
        { "tone", Kind::choice, 0, 3, 1, 0 },         { "volume", Kind::real, -60, 0, 0.1f, -6 },
        { "bypass", Kind::flag, 0, 1, 1, 0 },         { "tempo", Kind::real, 40, 240, 0.1f, 120 },
    };

    for (const auto& c : cases)
    {
        auto* parameter = processor->parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        const auto& range = processor->parameters.getParameterRange (c.id);
        EXPECT_FLOAT_EQ (range.start, c.low) << c.id;
        EXPECT_FLOAT_EQ (range.end, c.high) << c.id;
        EXPECT_FLOAT_EQ (range.interval, c.step) << c.id;
        EXPECT_FLOAT_EQ (range.skew, 1.0f) << c.id;
        // Defaults are stored normalised, so convertFrom0to1 turns them back into plain units
        // before the comparison.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), c.initial) << c.id;
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << c.id;

        // The kind is checked by casting to the JUCE parameter class it must be.
        const bool kindMatches = c.kind == Kind::integer ? dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr
                                 : c.kind == Kind::real  ? dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr
                                 : c.kind == Kind::flag  ? dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr
                                                         : dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr;
        EXPECT_TRUE (kindMatches) << c.id;
    }
}

TEST_F (ParametersTest, ChoiceParametersListTheirChoicesInOrder)
{
    const auto& vocabulary = ostinel::Vocabulary::instance();
    const std::pair<const char*, juce::StringArray> cases[] = {
        { "cycle", { "1 beat", "2 beats", "1 bar", "2 bars", "4 bars" } },
        { "sync", { "Host", "Manual" } },
        { "evolve", { "Off", "Every cycle", "Every 2", "Every 4", "Every 8", "Every 16" } },
        { "trigger", { "Free", "Restart on note", "Play the key" } },
        { "root", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
        { "snap", { "Off", "Nearest", "Up", "Down" } },
        { "tone", { "Pluck", "Keys", "Bass", "Bell" } },
        { "groove", vocabulary.grooveNames() },
        { "scale", vocabulary.scaleNames() },
        { "voicing", ostinel::voicingNames() },
    };

    for (const auto& [id, choices] : cases)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor->parameters.getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        EXPECT_EQ (choice->choices, choices) << id;
        // The current text must be the choice at the current index.
        EXPECT_EQ (choice->getCurrentValueAsText(), choices[choice->getIndex()]) << id;
    }
    // Pins the voicing list to fourteen names, matching voicing's 0 to 13 range above.
    EXPECT_EQ (ostinel::voicingNames().size(), 14);
}

TEST_F (ParametersTest, FreshInstanceReadsTheDefaults)
{
    // Groove's default is the index of Swing in the vocabulary's list, not a fixed number.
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
    // One of the value-text functions; its int argument is passed as 0 in every case.
    juce::String (*text) (float, int);
    float value;
    const char* expected;
};

TEST (ValueTexts, FormatPercentVolumeAndTempo)
{
    // Volume reads off at -59 and below and otherwise rounds to whole decibels, so -58.9 gives -59
    // dB. Tempo drops a tenth that rounds to .0, so 100.02 shows 100 and 100.96 shows 101, while
    // 100.5 keeps its half.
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
        // getText takes the normalised value the parameter holds.
        EXPECT_EQ (parameter->getText (parameter->getValue(), 0), text) << id;
    }
}

TEST_F (ParametersTest, GrooveDefaultsToSwingUnlessItIsMissingOrFirst)
{
    // The expected default is the index of an exact, case-sensitive Swing; when Swing is missing
    // or only lowercase, it is 0.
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
        // The tree is attached to a bare AudioProcessorGraph, so no processor of the plugin is
        // built for these rows.
        juce::AudioProcessorValueTreeState tree (host, nullptr, "STATE", std::move (layout));
        EXPECT_FLOAT_EQ (tree.getRawParameterValue ("groove")->load(), static_cast<float> (expected))
            << grooves.joinIntoString (",");
    }
}

TEST_F (ParametersTest, ReadingRoundsTheSixMusicalParameters)
{
    // Whole numbers go in, and currentReading is expected to hand them back as ints.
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
    // The variable is set only around construction, so the switch must be read while the processor
    // is being built.
    OstinelProcessor traced;
    ::unsetenv ("OSTINEL_TRACE_EVOLVE");

    // Raw value 1 is the Every cycle choice; without the switch the default is 0, Off.
    EXPECT_FLOAT_EQ (traced.parameters.getRawParameterValue ("evolve")->load(), 1.0f);
    EXPECT_EQ (traced.parameters.getParameter ("evolve")->getCurrentValueAsText(), "Every cycle");
}
} // namespace
} // namespace ostinel::test
