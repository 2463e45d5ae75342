/*
 * Helpers shared by the preset tests. expectSamePreset checks each field with its own expectation,
 * so a failure names the field. unusualPreset gives values that a JSON round trip must carry
 * through, and presetKeys gives the key order that the JSON tests compare against.
 */
#pragma once

#include "processor/Preset.h"

#include <gtest/gtest.h>

namespace ostinel::test
{
// Every field of two presets, named in the failure.
inline void expectSamePreset (const Preset& actual, const Preset& expected)
{
    EXPECT_EQ (actual.category, expected.category);
    EXPECT_EQ (actual.name, expected.name);
    EXPECT_EQ (actual.pattern, expected.pattern);
    EXPECT_EQ (actual.octave, expected.octave);
    EXPECT_EQ (actual.velocity, expected.velocity);
    // Float fields use EXPECT_FLOAT_EQ, which allows four units in the last place, so a float that
    // went through decimal text and back still matches.
    EXPECT_FLOAT_EQ (actual.gate, expected.gate);
    EXPECT_FLOAT_EQ (actual.swing, expected.swing);
    EXPECT_FLOAT_EQ (actual.drift, expected.drift);
    EXPECT_EQ (actual.cycle, expected.cycle);
    EXPECT_EQ (actual.scale, expected.scale);
    EXPECT_EQ (actual.root, expected.root);
    EXPECT_EQ (actual.snap, expected.snap);
    EXPECT_EQ (actual.voicing, expected.voicing);
    EXPECT_EQ (actual.inversion, expected.inversion);
    EXPECT_FLOAT_EQ (actual.humanise, expected.humanise);
    EXPECT_EQ (actual.driftVary, expected.driftVary);
    // user is compared too, so a test whose path drops the mark has to set it in the expected
    // preset.
    EXPECT_EQ (actual.user, expected.user);
}

// A preset whose every field differs from the defaults.
inline Preset unusualPreset()
{
    Preset preset;
    preset.category = "Bass";
    preset.name = "Night bass";
    preset.pattern = "// low\n0- ~ [0- 2-] 4--";
    preset.octave = 2;
    preset.velocity = 87;
    preset.gate = 0.4f;
    preset.swing = 0.15f;
    preset.drift = 0.3f;
    preset.cycle = 3;
    preset.scale = 9;
    preset.root = 7;
    preset.snap = 1;
    preset.voicing = 12;
    preset.inversion = -2;
    preset.humanise = 0.45f;
    // user is not set, and no key below carries it.
    preset.driftVary = true;
    return preset;
}

// The JSON keys of a preset, in the order they are written.
inline const juce::StringArray& presetKeys()
{
    // The array is built once, on the first call, and returned by reference.
    static const juce::StringArray keys{"category", "name",      "pattern",  "octave",   "velocity", "gate",
                                        "swing",    "drift",     "cycle",    "scale",    "root",     "snap",
                                        "voicing",  "inversion", "humanise", "driftVary"};
    return keys;
}
} // namespace ostinel::test
