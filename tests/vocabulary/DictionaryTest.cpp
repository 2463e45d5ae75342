/*
 * Checks the Vocabulary tables: the shipped dictionary that instance() returns, and dictionaries
 * built from JSON text given to the constructor. The shipped cases pin table sizes, row order and
 * chosen entries, along with the groove, word and pitch lookups. The loader cases feed malformed,
 * out-of-range and non-finite rows and check that each one is dropped, clamped or set to its
 * default. Text with no usable tables leaves one Major scale and one Swing groove, with the other
 * tables empty.
 */
#include "vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

#include <climits>

namespace ostinel
{
namespace
{

// Sizes and end entries together pin both the count and the order rows are kept in. drumNames is
// keyed by note number, so at() looks up notes 46 and 75, not positions.
TEST (ShippedDictionary, HoldsEveryTableInFileOrder)
{
    const auto& vocabulary = Vocabulary::instance();

    EXPECT_EQ (vocabulary.scales.size(), 13u);
    EXPECT_EQ (vocabulary.drums.size(), 38u);
    EXPECT_EQ (vocabulary.drumNames.size(), 18u);
    EXPECT_EQ (vocabulary.chords.size(), 26u);
    EXPECT_EQ (vocabulary.grooves.size(), 13u);

    EXPECT_EQ (vocabulary.scaleNames()[0], "Major");
    EXPECT_EQ (vocabulary.scaleNames()[12], "Chromatic");
    EXPECT_EQ (vocabulary.grooveNames()[1], "Swing");
    EXPECT_EQ (vocabulary.grooveNames()[12], "Rolling");
    EXPECT_EQ (vocabulary.drums.front().word, "bd");
    EXPECT_EQ (vocabulary.drums.back().word, "bongo");
    EXPECT_EQ (vocabulary.chords.front().suffix, "maj");
    EXPECT_EQ (vocabulary.chords.back().suffix, "13");
    EXPECT_EQ (vocabulary.chords.back().intervals, (std::vector<int> { 0, 4, 7, 10, 14, 21 }));
    EXPECT_EQ (vocabulary.drumNames.at (46), "open hat");
    EXPECT_EQ (vocabulary.drumNames.at (75), "clave");
}

TEST (ShippedDictionary, GroovesKeepTheirGridsStepsAndFeel)
{
    const auto& vocabulary = Vocabulary::instance();

    // Rolling has 8 steps, so index 7 is its last step. level[8] lies past count and reads 1.0,
    // the value unused steps hold.
    const auto& rolling = vocabulary.groove (12);
    EXPECT_DOUBLE_EQ (rolling.grid, 0.0625);
    EXPECT_EQ (rolling.count, 8);
    EXPECT_DOUBLE_EQ (rolling.timing[7], 0.22);
    EXPECT_DOUBLE_EQ (rolling.level[7], 0.68);
    EXPECT_DOUBLE_EQ (rolling.level[8], 1.0);

    const auto& waltz = vocabulary.groove (11);
    EXPECT_DOUBLE_EQ (waltz.grid, 0.333333);
    EXPECT_EQ (waltz.count, 3);

    // Timing may be negative and level may exceed 1.
    const auto& pushed = vocabulary.groove (6);
    EXPECT_DOUBLE_EQ (pushed.timing[3], -0.09);
    EXPECT_DOUBLE_EQ (pushed.level[2], 1.02);
}

TEST (ShippedDictionary, GrooveIndexIsClampedToTheRows)
{
    const auto& vocabulary = Vocabulary::instance();
    // groove() clamps its index to the rows and hands back the same object: -5 gives row 0, and 99
    // gives row 12, the last of the shipped 13.
    EXPECT_EQ (&vocabulary.groove (-5), &vocabulary.groove (0));
    EXPECT_EQ (&vocabulary.groove (99), &vocabulary.groove (12));
}

TEST (ShippedDictionary, WordTestsAreExactAndCaseSensitive)
{
    const auto& vocabulary = Vocabulary::instance();

    // Lookups match whole words, with case. Capitals, a trailing octave mark, a trailing space and
    // the empty word all fail.
    EXPECT_TRUE (vocabulary.isDrumWord ("bd"));
    EXPECT_TRUE (vocabulary.isDrumWord ("cb"));
    EXPECT_FALSE (vocabulary.isDrumWord ("BD"));
    EXPECT_FALSE (vocabulary.isDrumWord ("bd+"));
    EXPECT_FALSE (vocabulary.isDrumWord (""));

    EXPECT_TRUE (vocabulary.isChordName ("m7b5"));
    EXPECT_TRUE (vocabulary.isChordName ("M"));
    EXPECT_FALSE (vocabulary.isChordName ("MAJ"));
    EXPECT_FALSE (vocabulary.isChordName ("maj "));
}

// Six rows, each aimed at one limit of the groove loader. The last two have no name or an empty
// one.
const char* const grooveRows = R"({
  "grooves": [
    { "name": "Zero steps", "steps": 0, "timing": [0.3, 0.4], "level": [0.5, 0.6] },
    { "name": "Many steps", "steps": 20, "grid": 0.001,
      "timing": [0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.7, 0.7],
      "level": [1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 0.2, 0.2] },
    { "name": "Clamped", "steps": 4, "grid": 3, "timing": [1.5, -2, 0.25], "level": [0, 3] },
    { "name": "Negative grid", "grid": -1 },
    { "steps": 2, "timing": [0, 0.5] },
    { "name": "", "steps": 2 }
  ]
})";

TEST (DictionaryLoader, ClampsGrooveRows)
{
    const Vocabulary vocabulary { juce::String (grooveRows) };
    // Rows five and six lack a usable name, so six rows leave four, and the survivors keep their
    // order.
    ASSERT_EQ (vocabulary.grooves.size(), 4u) << "rows without a name are dropped";

    // A step count of 0 is raised to 1, so only timing[0] reads 0.3. The second given values are
    // ignored, and those slots keep the defaults, timing 0 and level 1.
    const auto& zero = vocabulary.groove (0);
    EXPECT_EQ (zero.count, 1);
    EXPECT_DOUBLE_EQ (zero.timing[0], 0.3);
    EXPECT_DOUBLE_EQ (zero.timing[1], 0.0) << "only the first count values are read";
    EXPECT_DOUBLE_EQ (zero.level[1], 1.0);

    // 20 steps are capped at 16, so the 0.7 and 0.2 entries at positions 16 and 17 are never read.
    // A grid of 0.001 is raised to 1/64.
    const auto& many = vocabulary.groove (1);
    EXPECT_EQ (many.count, 16);
    EXPECT_DOUBLE_EQ (many.grid, 1.0 / 64.0);
    EXPECT_DOUBLE_EQ (many.timing[15], 0.1);
    EXPECT_DOUBLE_EQ (many.level[15], 1.5);

    // Grid 3 is lowered to 1.0. Timing is held to [-0.9, 0.9], so 1.5 becomes 0.9 and -2 becomes
    // -0.9. Level is held to [0.05, 2.0], so 0 becomes 0.05 and 3 becomes 2.0. Step 3 has no
    // timing and reads 0.
    const auto& clamped = vocabulary.groove (2);
    EXPECT_DOUBLE_EQ (clamped.grid, 1.0);
    EXPECT_DOUBLE_EQ (clamped.timing[0], 0.9);
    EXPECT_DOUBLE_EQ (clamped.timing[1], -0.9);
    EXPECT_DOUBLE_EQ (clamped.timing[2], 0.25);
    EXPECT_DOUBLE_EQ (clamped.timing[3], 0.0);
    EXPECT_DOUBLE_EQ (clamped.level[0], 0.05);
    EXPECT_DOUBLE_EQ (clamped.level[1], 2.0);
    EXPECT_DOUBLE_EQ (clamped.level[2], 1.0) << "a missing level stays 1";

    // A negative grid reads as 0.
    const auto& negative = vocabulary.groove (3);
    EXPECT_DOUBLE_EQ (negative.grid, 0.0);
    EXPECT_EQ (negative.count, 2) << "a missing step count reads as 2";
}

TEST (DictionaryLoader, GrooveValuesThatAreNotFiniteNumbersTakeTheirDefaults)
{
    // Every value here is a string or an array. Text that reads as a finite number is used, while
    // "nan", text overflowing to infinity, "-nan" and the array [2] fall back to grid 0, timing 0
    // and level 1.
    const Vocabulary vocabulary { juce::String (R"({ "grooves": [ { "name": "Text", "steps": 3, "grid": "nan",
      "timing": ["nan", "1e99999999999", "0.25"], "level": ["-nan", "0.5", [2]] } ] })") };

    const auto& feel = vocabulary.groove (0);
    EXPECT_DOUBLE_EQ (feel.grid, 0.0);
    EXPECT_DOUBLE_EQ (feel.timing[0], 0.0);
    EXPECT_DOUBLE_EQ (feel.timing[1], 0.0);
    EXPECT_DOUBLE_EQ (feel.timing[2], 0.25) << "a number written as text still reads";
    EXPECT_DOUBLE_EQ (feel.level[0], 1.0);
    EXPECT_DOUBLE_EQ (feel.level[1], 0.5);
    EXPECT_DOUBLE_EQ (feel.level[2], 1.0);
}

TEST (DictionaryLoader, DropsMalformedRowsAndKeepsOrder)
{
    // Scales with an empty name, empty steps or no steps are dropped, leaving only Odd. Drum and
    // chord objects keep their key order, not a sorted one. drumNames keys that are not numbers
    // above zero leave no entry, and "40" and "040" name the same note.
    const Vocabulary vocabulary { juce::String (R"({
      "scales": [ { "name": "", "steps": [0, 2] }, { "name": "Empty", "steps": [] }, { "name": "None" },
                  { "name": "Odd", "steps": [7, 0, 7, 14] } ],
      "drums": { "zz": 40, "aa": 41, "zz2": 40 },
      "drumNames": { "_": "comment", "0": "nothing", "-3": "nothing", "40": "first", "41": "other", "040": "second" },
      "chords": { "none": [], "x": [0, 5], "a": [0, 3] }
    })") };

    ASSERT_EQ (vocabulary.scales.size(), 1u);
    EXPECT_EQ (vocabulary.scales[0].name, "Odd");
    EXPECT_EQ (vocabulary.scales[0].steps, (std::vector<int> { 7, 0, 7, 14 })) << "steps are taken as written";

    ASSERT_EQ (vocabulary.drums.size(), 3u);
    EXPECT_EQ (vocabulary.drums[0].word, "zz");
    EXPECT_EQ (vocabulary.drums[1].word, "aa");
    // Two words share note 40, and noteText returns the one met first.
    EXPECT_EQ (vocabulary.noteText (40, true), "zz") << "the first word of a note names it";

    EXPECT_EQ (vocabulary.drumNames.size(), 2u);
    EXPECT_EQ (vocabulary.drumNames.at (40), "second") << "a later key for the same note replaces the earlier";

    ASSERT_EQ (vocabulary.chords.size(), 2u);
    EXPECT_EQ (vocabulary.chords[0].suffix, "x");
    EXPECT_EQ (vocabulary.chords[1].suffix, "a");
}

TEST (DictionaryLoader, ClampsNumbersBeyondIntToItsRange)
{
    // 4294967298 is 2^32 + 2, and the checks below need it to saturate to INT_MAX rather than wrap
    // to 2. Groove steps of 1e10, -1e10 and 4294967298 clamp to 16, 1 and 16.
    const Vocabulary vocabulary { juce::String (R"({
      "scales": [ { "name": "Far", "steps": [0, 1e300, -1e300, 4294967298] } ],
      "drums": { "far": 1e12 },
      "chords": { "far": [0, 5e9] },
      "grooves": [ { "name": "Many", "steps": 1e10 }, { "name": "Few", "steps": -1e10 },
                   { "name": "Wide", "steps": 4294967298 } ]
    })") };

    EXPECT_EQ (vocabulary.scales[0].steps, (std::vector<int> { 0, INT_MAX, INT_MIN, INT_MAX }));
    EXPECT_EQ (vocabulary.drums[0].note, INT_MAX);
    EXPECT_EQ (vocabulary.chords[0].intervals, (std::vector<int> { 0, INT_MAX }));
    EXPECT_EQ (vocabulary.groove (0).count, 16);
    EXPECT_EQ (vocabulary.groove (1).count, 1);
    EXPECT_EQ (vocabulary.groove (2).count, 16);

    // Steps at int's edges keep the pitch arithmetic inside its range (the sanitizers' run checks).
    for (int note = 0; note < 128; note += 9)
    {
        // With steps as far apart as INT_MIN and INT_MAX, every ninth note from 0 to 126 goes to a
        // degree and back, and it must land in 0 to 127.
        const int degree = vocabulary.nearestDegree (note, Reading {});
        const int back = vocabulary.degreeToNote (degree, Reading {});
        EXPECT_TRUE (back >= 0 && back <= 127) << note;
    }
}

TEST (DictionaryLoader, FallsBackToMajorAndSwingWhenTablesAreMissing)
{
    // Three shapes of unusable input: an empty object, text that is not JSON, and tables of the
    // wrong type.
    for (const char* text : { "{}", "not json at all", R"({ "scales": 3, "grooves": {} })" })
    {
        const Vocabulary vocabulary { juce::String (text) };
        SCOPED_TRACE (text);

        ASSERT_EQ (vocabulary.scales.size(), 1u);
        EXPECT_EQ (vocabulary.scales[0].name, "Major");
        // The fallback scale is the major steps. The fallback groove is Swing: two steps, the
        // second half a step late, both at full level, with grid 0.
        EXPECT_EQ (vocabulary.scales[0].steps, (std::vector<int> { 0, 2, 4, 5, 7, 9, 11 }));

        ASSERT_EQ (vocabulary.grooves.size(), 1u);
        EXPECT_EQ (vocabulary.grooves[0].name, "Swing");
        const auto& swing = vocabulary.groove (0);
        EXPECT_EQ (swing.count, 2);
        EXPECT_DOUBLE_EQ (swing.grid, 0.0);
        EXPECT_DOUBLE_EQ (swing.timing[0], 0.0);
        EXPECT_DOUBLE_EQ (swing.timing[1], 0.5);
        EXPECT_DOUBLE_EQ (swing.level[1], 1.0);

        EXPECT_TRUE (vocabulary.drums.empty());
        EXPECT_TRUE (vocabulary.drumNames.empty());
        EXPECT_TRUE (vocabulary.chords.empty());
    }
}

} // namespace
} // namespace ostinel
