/*
 * Tests Preset::toJson and Preset::fromJson. They cover the keys written, in order and with their
 * value types, and a round trip through JSON text. They check that defaults come back for input
 * that is not an object, or for a field holding the wrong kind of value, and that numbers beyond a
 * field's type are clamped. Each case parses text with the framework's JSON reader and compares
 * the result with a preset built from the defaults.
 */
#include "PresetFields.h"

#include <cfloat>
#include <climits>

namespace ostinel::test
{
namespace
{
// Keys come back in the order the dynamic object holds its properties; anything that is not an
// object gives an empty array.
juce::StringArray keysOf (const juce::var& json)
{
    juce::StringArray keys;
    if (auto* object = json.getDynamicObject())
        for (const auto& property : object->getProperties())
            keys.add (property.name.toString());
    return keys;
}

TEST (PresetJson, WritesTheSixteenKeysInOrderWithTheirTypes)
{
    const auto json = unusualPreset().toJson();

    // StringArray equality compares order as well as contents.
    EXPECT_EQ (keysOf (json), presetKeys());
    EXPECT_TRUE (json["name"].isString());
    EXPECT_TRUE (json["octave"].isInt());
    EXPECT_TRUE (json["cycle"].isInt());
    EXPECT_TRUE (json["gate"].isDouble());
    EXPECT_TRUE (json["humanise"].isDouble());
    EXPECT_TRUE (json["driftVary"].isBool());
    // The expected value is the float 0.4f widened to double, not the literal 0.4, which differs
    // from it in the lower digits.
    EXPECT_EQ (static_cast<double> (json["gate"]), static_cast<double> (0.4f));
}

TEST (PresetJson, TextRoundTripKeepsEveryFieldButTheUserMark)
{
    auto original = unusualPreset();
    original.user = true;

    // The text is written across lines with up to fifteen decimal places.
    const auto text = juce::JSON::toString (original.toJson(), false, 15);
    auto expected = original;
    // presetKeys has no key for user, so the mark is written nowhere and reads back false.
    expected.user = false;
    expectSamePreset (Preset::fromJson (juce::JSON::parse (text)), expected);
}

TEST (PresetJson, WhatIsNotAnObjectOrNotAValueGivesTheDefaults)
{
    const Preset defaults;
    // Empty text, an array, a string, a number and null each parse to something other than an
    // object.
    for (const char* text : {"", "[1, 2]", "\"x\"", "12", "null"})
    {
        SCOPED_TRACE (text);
        expectSamePreset (Preset::fromJson (juce::JSON::parse (text)), defaults);
    }

    auto expected = defaults;
    expected.name = "kept";
    // A null, an array or an object in a field leaves that field at its default, while "name"
    // beside them is still read, so each field is judged on its own.
    expectSamePreset (Preset::fromJson (juce::JSON::parse (R"({"name": "kept", "gate": null, "cycle": [4],
                                                               "octave": {"a": 1}, "category": null})")),
                      expected);
}

// Exactly one of the two member pointers is set in each case. expected is a double so that it can
// hold INT_MAX and FLT_MAX alike.
struct OddValue
{
    const char* json;
    int Preset::*intField;
    float Preset::*floatField;
    double expected;
};

TEST (PresetJson, NumbersOutsideTheirTypeAreClampedNeverUndefined)
{
    // 1e300 saturates to INT_MAX or FLT_MAX, and 2.9 truncates to 2. Quoted numbers are read as
    // numbers, but 1e999 and -1e999 expect 0 rather than a clamp.
    const OddValue cases[] = {
        {R"({"cycle": 7})", &Preset::cycle, nullptr, 7},
        {R"({"octave": 1e300})", &Preset::octave, nullptr, INT_MAX},
        {R"({"octave": -1e300})", &Preset::octave, nullptr, INT_MIN},
        {R"({"velocity": 123456789012})", &Preset::velocity, nullptr, INT_MAX},
        {R"({"velocity": -123456789012})", &Preset::velocity, nullptr, INT_MIN},
        {R"({"root": 2.9})", &Preset::root, nullptr, 2},
        {R"({"scale": "4"})", &Preset::scale, nullptr, 4},
        {R"({"gate": 1e300})", nullptr, &Preset::gate, FLT_MAX},
        {R"({"gate": -1e300})", nullptr, &Preset::gate, -FLT_MAX},
        {R"({"swing": 1e999})", nullptr, &Preset::swing, 0.0},
        {R"({"drift": -1e999})", nullptr, &Preset::drift, 0.0},
        {R"({"humanise": "0.25"})", nullptr, &Preset::humanise, 0.25},
        // Text the framework's number reader would overflow on, or that is not a number, keeps the default.
        {R"({"gate": "666e666666666666666half"})", nullptr, &Preset::gate, Preset{}.gate},
        {R"({"swing": "nan"})", nullptr, &Preset::swing, 0.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto preset = Preset::fromJson (juce::JSON::parse (c.json));
        // The pointer that is set picks the int or the float comparison, and the expected value is
        // cast to that field's type.
        if (c.intField != nullptr)
            EXPECT_EQ (preset.*c.intField, static_cast<int> (c.expected));
        else
            EXPECT_FLOAT_EQ (preset.*c.floatField, static_cast<float> (c.expected));
    }
}
} // namespace
} // namespace ostinel::test
