/*
 * Checks printNotation, which writes one cycle of events as step notation text. The table tests
 * cover grid grouping, stacks, length and level suffixes and the one-pitch lane. The last test
 * prints events with lengths shown, compiles the text with a word reader that undoes the printer's
 * names, and renders cycle 0. It then compares what would be heard: start, pitch, sounding length
 * and velocity. withLevel and withGate change one field of a copied note; print wraps the
 * pointer-range call and names pitches with nameOfPitch.
 */
#include "language/NotationPrinter.h"

#include "language/Compiler.h"

#include "FixedEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace quillmere;
using namespace ostinel::test;

namespace
{

// Takes the event by value and returns the changed copy, so one base note can feed many cases.
// With absolute true the level prints as a velocity (0.5 gives ^64); otherwise it prints as a
// factor.
Event withLevel (Event e, double level, bool absolute = false)
{
    e.level = level;
    e.levelIsAbsolute = absolute;
    return e;
}

Event withGate (Event e, double gate)
{
    e.gate = gate;
    return e;
}

// Pitches 0 to 5 take fixed words from the table, so pitch 4 prints "g3". Any other pitch prints
// as "p" and its number, so 38 prints "p38". The cases that print "x" rely on note's default pitch
// naming as x.
std::string nameOfPitch (const Event& e)
{
    static const char* const names[] = { "?", "x", "c3", "e3", "g3", "bd" };
    return e.pitch >= 0 && e.pitch <= 5 ? names[e.pitch] : "p" + std::to_string (e.pitch);
}

// Passes the vector as a begin and end pointer pair. An onlyPitch of -1 prints every pitch, as the
// lane test shows.
std::string print (const std::vector<Event>& events, int steps, bool showLengths = false, int onlyPitch = -1)
{
    return printNotation (events.data(), events.data() + events.size(), steps, onlyPitch, nameOfPitch, showLengths);
}

} // namespace

TEST (NotationPrinter, WritesStepsGroupsAndStacks)
{
    // Sixteen steps of a cycle, so a sixteenth is exactly one step in the 16-step cases.
    const double sixteenth = 1.0 / 16.0;

    const struct
    {
        const char* behaviour;
        std::vector<Event> events;
        int steps;
        bool showLengths;
        const char* expected;
    } cases[] = {
        { "a run holding only its first step lasts the whole run",
          { note (0, sixteenth, 5), note (0.25, sixteenth, 5), note (0.5, sixteenth, 5), note (0.75, sixteenth, 5) }, 16, true,
          "bd:0.25 bd:0.25 bd:0.25 bd:0.25" },
        { "every second sixteenth halves the run", { note (0, sixteenth), note (2 * sixteenth, sixteenth) }, 16, false, "[x x] ~ ~ ~" },
        { "a full run is written step by step", { note (0, 0.1), note (sixteenth, 0.1), note (3 * sixteenth, 0.1) }, 16, false,
          "[x x ~ x] ~ ~ ~" },
        { "simultaneous notes print as a sorted stack", { note (0, 0.25, 4), note (0, 0.25, 2), note (0, 0.25, 3) }, 4, false,
          "[c3, e3, g3] ~ ~ ~" },
        { "equal texts print once", { note (0, 0.25, 2), note (0, 0.25, 2) }, 4, false, "c3 ~ ~ ~" },
        { "a step count that is not a multiple of 4 gives one run per step", { note (0, 0.1), note (2.0 / 6.0, 0.1) }, 6, false,
          "x ~ x ~ ~ ~" },
        { "four steps are not grouped", { note (0.5, 0.25) }, 4, false, "~ ~ x ~" },
        { "an event within half a step of the end lands in the first step", { note (0.99, 0.01) }, 8, false, "x ~" },
        { "an empty cycle", {}, 8, false, "~ ~" },
        { "no steps", { note (0, 1) }, 0, false, "" },
        { "lengths equal to the step are not written", { note (0, 0.25) }, 4, true, "x ~ ~ ~" },
        { "a gate other than 1 writes the sounding length", { withGate (note (0, 0.25), 0.3333) }, 4, false, "x:0.33 ~ ~ ~" },
        { "a gate of 2", { withGate (note (0, 0.25), 2.0) }, 4, false, "x:2 ~ ~ ~" },
        { "a length too short to write keeps the shortest the reader takes", { note (0, 0.0001) }, 4, true, "x:0.01 ~ ~ ~" },
        { "a length beyond the reader's limit keeps the longest it takes", { note (0, 20.0) }, 4, true, "x:64 ~ ~ ~" },
    };

    // Tags each failure with its behaviour text. Sixteen steps print as four slots of four steps,
    // and a slot's notes collapse to the coarsest grid that still holds them. For example, notes
    // on steps 0 and 2 give "[x x]", and step 3 forces all four. Lengths are written relative to
    // the slot, so a one-step note alone in a four-step slot prints ":0.25".
    for (const auto& c : cases)
        EXPECT_EQ (print (c.events, c.steps, c.showLengths), c.expected) << c.behaviour;
}

TEST (NotationPrinter, WritesLevelsAsTheReaderReadsThem)
{
    // One note lasting the whole cycle, printed on a single step so only the level suffix varies.
    const Event plain = note (0, 1);

    const struct
    {
        const char* behaviour;
        Event event;
        const char* expected;
    } cases[] = {
        { "level 1", withLevel (plain, 1.0), "x" },
        { "one level mark", withLevel (plain, 1.25), "x^" },
        { "a dot halves", withLevel (plain, 0.5), "x." },
        { "a factor below 1", withLevel (plain, 0.8), "x^0.8" },
        { "three significant digits", withLevel (plain, 0.123456), "x^0.123" },
        { "an absolute level as a velocity", withLevel (plain, 0.5, true), "x^64" },
        { "full velocity", withLevel (plain, 1.0, true), "x^127" },
        { "a factor above 1 as level marks", withLevel (plain, 1.5625), "x^^" },
        { "a factor above 1 as marks and a factor", withLevel (plain, 1.56), "x^^^0.998" },
        { "velocity 1 never reads back as a factor", withLevel (plain, 1.0 / 127.0, true), "x^1.01" },
        { "a silent factor keeps the smallest the reader takes", withLevel (plain, 0.0), "x^0.001" },
        { "a tiny factor never prints an exponent", withLevel (plain, 0.00002), "x^0.001" },
    };

    // Each level must print the way the compiler reads it back. Each ^ mark multiplies by 1.25, so
    // 1.5625 is two marks. The level 1.56 becomes two marks and then a factor: 1.5625 × 0.998 ≈
    // 1.559.
    for (const auto& c : cases)
        EXPECT_EQ (print ({ c.event }, 1), c.expected) << c.behaviour;
}

TEST (NotationPrinter, OnlyPitchPrintsOneLaneAndNamesDefaultToX)
{
    const std::vector<Event> events { note (0, 0.25, 2), note (0.5, 0.25, 3) };

    // With onlyPitch 3 only the e3 lane is written; the c3 at step 0 becomes a rest.
    EXPECT_EQ (print (events, 4, false, 3), "~ ~ e3 ~");
    // An empty naming function makes every pitch print as "x", so both notes show.
    EXPECT_EQ (printNotation (events.data(), events.data() + events.size(), 4, -1, {}, false), "x ~ x ~");
}

namespace
{

// Reverses the round-trip printer's names: "bd" is pitch 1, and any other word skips its first
// letter and parses the digits, so "p38" gives 38. If parsing fails, pitch stays 0.
std::vector<int> pitchOfName (std::string_view word)
{
    if (word == "bd")
        return { 1 };
    int pitch = 0;
    std::from_chars (word.data() + 1, word.data() + word.size(), pitch);
    return { pitch };
}

// An event as a listener would hear it. This lets printed text be compared with the original even
// when the compiler stores a level or a gate differently.
struct Heard
{
    double start;
    int32_t pitch;
    // Gate times length, so a half gate on a one-step note sounds for half a step.
    double sounding;
    int velocity; // at a played velocity of 100 for factors
};

std::vector<Heard> heard (const Event* first, const Event* last)
{
    std::vector<Heard> result;
    for (const Event* e = first; e != last; ++e)
    {
        // Absolute levels scale to 127 and factors to 100, then round. So 20/127 absolute gives
        // 20, and the factor 0.3 gives 30.
        const double velocity = e->levelIsAbsolute ? e->level * 127.0 : e->level * 100.0;
        result.push_back ({ e->start, e->pitch, e->gate * e->length, int (std::lround (velocity)) });
    }

    // Sorting by start, then pitch, then sounding length removes any dependence on the order in
    // which the renderer emits events.
    std::sort (result.begin(), result.end(), [] (const Heard& a, const Heard& b)
               { return a.start != b.start ? a.start < b.start : a.pitch != b.pitch ? a.pitch < b.pitch : a.sounding < b.sounding; });
    return result;
}

} // namespace

TEST (NotationPrinter, PrintedTextReadsBackAsTheSameEvents)
{
    // Places a note by step and by length in steps. For example, on(12, 16, 2.5, 50) starts at
    // 0.75 and lasts 0.15625 of a cycle.
    const auto on = [] (int step, int steps, double lengthInSteps, int32_t pitch)
    { return note (double (step) / steps, lengthInSteps / steps, pitch); };

    const struct
    {
        const char* behaviour;
        int steps;
        std::vector<Event> events;
    } cases[] = {
        { "a four-to-the-floor kick", 16, { on (0, 16, 1, 1), on (4, 16, 1, 1), on (8, 16, 1, 1), on (12, 16, 1, 1) } },
        { "ghost notes between accents", 16,
          { withLevel (on (0, 16, 1, 38), 100.0 / 127.0, true), withLevel (on (3, 16, 1, 38), 20.0 / 127.0, true),
            withLevel (on (6, 16, 1, 38), 0.3), withLevel (on (8, 16, 1, 38), 1.0, true), withLevel (on (11, 16, 1, 38), 1.0 / 127.0, true) } },
        { "relative levels above and below 1", 8,
          { withLevel (on (0, 8, 1, 60), 1.25), withLevel (on (1, 8, 1, 60), 1.56), withLevel (on (2, 8, 1, 60), 0.5),
            withLevel (on (4, 8, 1, 60), 0.8), withLevel (on (6, 8, 1, 60), 2.0) } },
        { "long notes", 16, { on (0, 16, 12, 48), on (12, 16, 2.5, 50), on (14, 16, 40, 52) } },
        { "short notes and gates", 8, { on (0, 8, 0.25, 60), withGate (on (3, 8, 1, 62), 0.5), on (5, 8, 0.33, 64) } },
        { "chords with their own lengths", 16,
          { on (0, 16, 4, 60), on (0, 16, 4, 64), on (0, 16, 2, 67), on (8, 16, 3, 62), on (8, 16, 3, 65), on (8, 16, 3, 69) } },
        { "a melody on an odd grid", 6, { on (0, 6, 1, 60), on (1, 6, 2, 62), on (3, 6, 1, 64), on (5, 6, 0.5, 65) } },
    };

    ParseOptions options;
    options.pitchWords = pitchOfName;

    for (const auto& c : cases)
    {
        // Lengths must be shown, and the names must be ones pitchOfName maps back, or the round
        // trip loses information.
        const std::string text = printNotation (c.events.data(), c.events.data() + c.events.size(), c.steps, -1,
                                                [] (const Event& e) { return e.pitch == 1 ? std::string ("bd") : "p" + std::to_string (e.pitch); },
                                                true);
        const auto compiled = compile (text, options);
        ASSERT_TRUE (compiled.ok) << c.behaviour << ": " << text << ": " << compiled.message;

        // Capacity 1024 is far above the few events per case.
        EventList rendered (1024);
        compiled.pattern.render (0, rendered);

        const auto expected = heard (c.events.data(), c.events.data() + c.events.size());
        const auto actual = heard (rendered.events.data(), rendered.events.data() + rendered.count);
        ASSERT_EQ (actual.size(), expected.size()) << c.behaviour << ": " << text;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            const double step = 1.0 / c.steps;
            EXPECT_NEAR (actual[i].start, expected[i].start, 1e-9) << c.behaviour << ": " << text;
            EXPECT_EQ (actual[i].pitch, expected[i].pitch) << c.behaviour << ": " << text;
            // Printed lengths are rounded, so the tolerance is 0.4% of the length plus 2% of a
            // step. At 16 steps that added part is 0.00125 of a cycle.
            EXPECT_NEAR (actual[i].sounding, expected[i].sounding, 0.004 * expected[i].sounding + 0.02 * step) << c.behaviour << ": " << text;
            // A tolerance of 0 demands the same rounded velocity.
            EXPECT_NEAR (actual[i].velocity, expected[i].velocity, 0) << c.behaviour << ": " << text;
        }
    }
}
