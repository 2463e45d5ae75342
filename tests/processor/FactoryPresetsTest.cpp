/*
 * Checks the factory preset bank embedded in the binary. It covers the order of the parsed
 * categories and names, how often each JSON key is written, the exact stored form of chosen
 * entries, how the parser treats malformed input, and whether every preset compiles and sounds
 * under its own settings. The raw JSON is read straight from BinaryData, apart from
 * factoryPresets(), so tests can check what is written as well as what is parsed.
 */
#include "PresetFields.h"

#include "BinaryData.h"
#include "processor/OstinelProcessor.h"
#include "processor/PresetStore.h"

#include <algorithm>
#include <map>
#include <vector>

namespace ostinel::test
{
namespace
{
struct Category
{
    const char* name;
    std::vector<const char*> presets;
};

// Ten categories holding 7, 9, 8, 7, 8, 17, 11, 19, 5 and 6 names: 97 in all, in bank order.
const Category bank[] = {
    {"First steps",
     {"One note", "Rests", "Two in a step", "Accent and ghost", "Long and short", "Your first line",
      "Your first chord"}},
    {"Drums",
     {"Four to the floor", "Backbeat", "Amen chop", "Funky drummer hats", "Two-step", "Trap hats", "Reggaeton",
      "Fill every four", "Whole kit"}},
    {"Clave",
     {"Tresillo", "Cinquillo", "Son clave 3-2", "Rumba clave", "Bossa", "Bembe 12/8", "Euclid 7 over 16",
      "Three at once"}},
    {"Bass", {"Root eighths", "Acid line", "Octave jump", "Dub push", "Walking", "Offbeat", "Question answer"}},
    {"Melody",
     {"Arpeggio up", "Arpeggio up down", "Pentatonic run", "Dorian steps", "Two voices", "Call and answer",
      "Accented line", "Long tail"}},
    {"Chords",
     {"Stabs", "Two five one", "Pads", "House chords", "Suspended", "Degrees as chords", "Arp the chord",
      "Two five one, arpeggiated", "Two five one, one a bar", "Royal road", "Royal road with a bass",
      "Royal road, then backwards", "A line that follows the chords", "Line and chords together",
      "Royal road, a line over it", "One chord a bar", "Voice leading"}},
    {"Colour",
     {"Arpeggio", "Arp up and down", "Random order", "Open voicing", "Drop 2", "Fourths", "Inverted stabs",
      "Snap to minor", "Chromatic walk snapped", "Breathing hats", "Played by hand"}},
    {"Change",
     {"Every other bar", "Four bar build", "One of three", "Coin flips", "Mostly there", "Rare accent",
      "Slow alternation", "And backwards", "There and back", "A step higher", "Upside down", "Walking the phrase",
      "Every fourth bar", "Question and answer", "Kit stays put", "Two voices from one", "Counterpoint", "Stutter",
      "Working across the bar"}},
    {"Songs", {"Kit and line, two channels", "Verse and chorus", "Kit and bass", "Line over changes", "Eight bars"}},
    {"Odd", {"Morse SOS", "Fibonacci", "Prime steps", "Five over four", "Heartbeat", "Whole tone drift"}},
};

// How many entries write each key; the first six are on every entry.
const std::map<juce::String, int> keyCounts = {
    {"category", 97}, {"name", 97},  {"pattern", 97}, {"velocity", 97}, {"gate", 97},
    {"cycle", 97},    {"drift", 16}, {"scale", 12},   {"root", 9},      {"swing", 7},
    {"voicing", 6},   {"snap", 2},   {"humanise", 2}, {"driftVary", 2}, {"inversion", 1},
};

// Entries whose every key is known, as the bank stores them.
const char* const exactEntries[] = {
    R"({"category": "First steps", "name": "One note", "pattern": "x x x x", "velocity": 100, "gate": 0.5, "cycle": 2})",
    R"({"category": "Drums", "name": "Whole kit",
        "pattern": "kick = bd ~ ~ bd ~ ~ bd ~\nsnare = ~ ~ sn ~ ~ ~ sn ~\nhats = [hh hh]*4\n[kick, snare, hats]",
        "velocity": 100, "gate": 0.4, "cycle": 2})",
    R"({"category": "Chords", "name": "Pads", "pattern": "a2'm9:4 ~ ~ ~ f2'maj9:4 ~ ~ ~", "velocity": 84,
        "gate": 1.0, "cycle": 3})",
    R"({"category": "Chords", "name": "Line and chords together",
        "pattern": "chords = 1'm7 4'7 0'maj7 0'maj7\n[chords, 0 2 4 2]", "velocity": 100, "gate": 0.5, "cycle": 2,
        "voicing": 7})",
    R"({"category": "Colour", "name": "Chromatic walk snapped",
        "pattern": "c2 c#2 d2 d#2 e2 f2 f#2 g2 g#2 a2 a#2 b2 c3 b2 a2 g2", "velocity": 100, "gate": 0.4,
        "cycle": 2, "snap": 3, "scale": 9, "root": 0})",
    R"({"category": "Colour", "name": "Played by hand", "pattern": "bd ~ sn ~ bd bd sn ~", "velocity": 100,
        "gate": 0.4, "cycle": 2, "humanise": 0.45, "drift": 0.35, "driftVary": true})",
    R"({"category": "Songs", "name": "Kit and line, two channels",
        "pattern": "// band\nchords = 1'm7 4'7 0'maj7 5'm7\nkit  = bd ~ sn ~ bd bd sn ~\nline = 0 2 4 2 ~ 4 5 4\n[channel(10, kit), channel(1, line), channel(1, off(0.125, rev, line))]",
        "velocity": 100, "gate": 0.5, "cycle": 2})",
    R"({"category": "Odd", "name": "Heartbeat", "pattern": "bd [bd ~] ~ ~", "velocity": 100, "gate": 0.6,
        "drift": 0.15, "cycle": 1})",
};

// A missing resource yields a void var, so later lookups find nothing rather than crash the
// lookup.
juce::var embeddedBank()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("presets_json", size);
    return data == nullptr ? juce::var() : juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

const juce::Array<juce::var>& bankEntries()
{
    // Parsed once per test process; the returned reference points into this static, so it stays
    // valid.
    static const auto root = embeddedBank();
    // Returned when the bank has no "presets" array, so callers get an empty array instead of
    // null.
    static const juce::Array<juce::var> none;
    const auto* entries = root["presets"].getArray();
    return entries != nullptr ? *entries : none;
}

TEST (FactoryPresets, BankHoldsTheCategoriesAndNamesInOrder)
{
    const auto& presets = factoryPresets();
    std::vector<std::pair<juce::String, juce::String>> expected;
    for (const auto& category : bank)
        for (const auto* name : category.presets)
            expected.emplace_back (category.name, name);

    ASSERT_EQ (presets.size(), 97u);
    ASSERT_EQ (presets.size(), expected.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].category, expected[i].first) << i;
        EXPECT_EQ (presets[i].name, expected[i].second) << i;
        EXPECT_FALSE (presets[i].user);
    }
    // A second call returns the same object, showing the bank is parsed once and cached.
    EXPECT_EQ (&factoryPresets(), &presets) << "parsed once";
}

TEST (FactoryPresets, BankWritesEachKeyAsOftenAsItShould)
{
    ASSERT_EQ (bankEntries().size(), 97);
    EXPECT_EQ (embeddedBank()["_"].toString(),
               "Ostinel's factory bank. Each preset is a pattern in the notation plus the settings it wants. "
               "Written to teach the language: the categories go from one note to whole songs.");

    std::map<juce::String, int> counts;
    for (const auto& entry : bankEntries())
        for (const auto& property : entry.getDynamicObject()->getProperties())
            ++counts[property.name.toString()];
    // Compared as a whole map, so a new key, a missing key or a changed count all fail.
    EXPECT_EQ (counts, keyCounts);
}

TEST (FactoryPresets, KnownEntriesAreStoredExactly)
{
    for (const auto* text : exactEntries)
    {
        const auto expected = juce::JSON::parse (text);
        SCOPED_TRACE (expected["name"].toString());
        const auto found = std::find_if (bankEntries().begin(), bankEntries().end(),
                                         [&] (const juce::var& entry) { return entry["name"] == expected["name"]; });
        ASSERT_NE (found, bankEntries().end());

        const auto& actual = found->getDynamicObject()->getProperties();
        const auto& wanted = expected.getDynamicObject()->getProperties();
        // Equal key counts, together with the per-key checks below, mean the stored entry has no
        // extra keys.
        EXPECT_EQ (actual.size(), wanted.size());
        for (const auto& property : wanted)
            EXPECT_EQ (actual[property.name], property.value) << property.name.toString();
    }
}

TEST (FactoryPresets, EntriesWithoutANameOrAPatternAndMalformedBanksAreLeftOut)
{
    // Empty text, a non-array "presets" and truncated JSON each give an empty list.
    EXPECT_TRUE (parseFactoryPresets ("").empty());
    EXPECT_TRUE (parseFactoryPresets ("{\"presets\": 3}").empty());
    EXPECT_TRUE (parseFactoryPresets ("{\"presets\": [").empty());

    // Of six entries only "a" and "c" survive: an empty name, a missing name, a missing pattern
    // and the bare number 5 are dropped. A missing category becomes "User".
    const auto presets =
        parseFactoryPresets (R"({"presets": [{"name": "a", "pattern": "x"}, {"name": "", "pattern": "x"},
                                                  {"pattern": "x"}, {"name": "b"}, 5, {"name": "c", "pattern": "y", "category": "Odd"}]})");
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_EQ (presets[0].name, "a");
    EXPECT_EQ (presets[0].category, "User");
    EXPECT_EQ (presets[1].name, "c");
    EXPECT_EQ (presets[1].category, "Odd");
}

// Converts the plain value to its 0..1 position before notifying the host. The ASSERT returns from
// this helper only, not from the calling test.
void setParameter (OstinelProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Every factory preset compiles in its own key and settings and plays something in its first cycles.
TEST (FactoryPresets, EveryPresetCompilesAndSounds)
{
    // Keeps JUCE initialised for the processor's lifetime, which this plain TEST does not get from
    // a fixture.
    const juce::ScopedJuceInitialiser_GUI juce;
    OstinelProcessor processor;
    // A capacity of 1024 events; the overflow flag checked below catches a cycle that renders
    // more.
    quillmere::EventList events (1024);
    ASSERT_EQ (factoryPresets().size(), 97u);

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        // All thirteen settings are written for every preset, so values left by the previous
        // preset in the loop cannot leak into this one.
        const std::pair<const char*, float> settings[] = {
            {"octave", (float)preset.octave},
            {"velocity", (float)preset.velocity},
            {"gate", preset.gate},
            {"swing", preset.swing},
            {"drift", preset.drift},
            {"driftvary", preset.driftVary ? 1.0f : 0.0f},
            {"cycle", (float)preset.cycle},
            {"scale", (float)preset.scale},
            {"root", (float)preset.root},
            {"snap", (float)preset.snap},
            {"voicing", (float)preset.voicing},
            {"inversion", (float)preset.inversion},
            {"humanise", preset.humanise},
        };
        for (const auto& [id, value] : settings)
            setParameter (processor, id, value);
        processor.setPattern (preset.pattern);
        const auto compiled = processor.compileSnapshot();
        // An empty error message is taken as a successful compile.
        ASSERT_TRUE (compiled.errorMessage.isEmpty()) << compiled.errorMessage;

        bool sounds = false;
        // Renders cycles 0 to 3; the preset counts as sounding if any event in them has a level
        // above zero.
        for (int64_t cycle = 0; cycle < 4; ++cycle)
        {
            processor.renderCycle (cycle, events);
            EXPECT_FALSE (events.overflow);
            for (size_t i = 0; i < events.count; ++i)
                sounds = sounds || events[i].level > 0.0;
        }
        EXPECT_TRUE (sounds);
    }
}
} // namespace
} // namespace ostinel::test
