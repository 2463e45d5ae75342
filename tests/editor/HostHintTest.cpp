/*
 * Checks that hostHintFor turns a host's description into a hint by a case-insensitive prefix
 * match against the embedded table, and that HostHintTable::fromJson keeps only usable entries and
 * always answers with its fallback when nothing matches. juceDescriptions pairs each description
 * with the name the embedded table must find, where an empty name stands for the fallback.
 */
#include "editor/HostHint.h"

#include <gtest/gtest.h>

namespace
{
struct HostCase
{
    const char* description;
    const char* name; // empty for the fallback
};

// Descriptions as JUCE 7.0.5's PluginHostType::getHostDescription() gives them.
const HostCase juceDescriptions[] = {
    {"Ableton Live 11", "Ableton Live"},
    {"Ableton Live", "Ableton Live"},
    {"Apple Logic", "Logic Pro"},
    {"Apple MainStage", "MainStage"},
    {"Reaper", "REAPER"},
    {"Bitwig Studio", "Bitwig Studio"},
    {"FruityLoops", "FL Studio"},
    {"Steinberg Cubase 10.5", "Cubase"},
    {"Steinberg Cubase", "Cubase"},
    {"Steinberg Nuendo 5", "Cubase"},
    {"Studio One", "Studio One"},
    {"Apple GarageBand", ""},
    {"Unknown", ""},
};

// The last check ties an empty expected name to the fallback's line: a named host must bring a
// line of its own, and an unnamed one must get exactly the fallback's.
TEST (HostHintTest, EveryHostOfTheTableIsFoundByItsJuceDescription)
{
    const auto fallback = hostHintFor ("Unknown");
    for (const auto& host : juceDescriptions)
    {
        const auto hint = hostHintFor (host.description);
        EXPECT_EQ (hint.name, host.name) << host.description;
        EXPECT_TRUE (hint.line.startsWith ("MIDI out. ")) << host.description;
        EXPECT_TRUE (hint.steps.isNotEmpty()) << host.description;
        EXPECT_TRUE (hint.match.isEmpty());
        EXPECT_EQ (juce::String (host.name).isEmpty(), hint.line == fallback.line) << host.description;
    }
}

// Only the start of the description is compared. "Cockos Reaper" misses because no match opens it,
// and "Studio" fails because it is shorter than the "Studio One" it would need. An empty
// description finds nothing.
TEST (HostHintTest, MatchingIsAPrefixTestThatIgnoresCase)
{
    const HostCase cases[] = {
        {"ableton live 12.0.5", "Ableton Live"},
        {"REAPER64 7.1", "REAPER"},
        {"Cockos Reaper", ""},
        {"Apple MainStage 3", "MainStage"},
        {"Apple Logic Pro 11", "Logic Pro"},
        {"Studio", ""},
        {"", ""},
    };
    for (const auto& host : cases)
        EXPECT_EQ (hostHintFor (host.description).name, host.name) << host.description;
}

TEST (HostHintTest, TheEmbeddedTableKeepsEveryEntryAndAFallbackWithALine)
{
    // An empty description gets the fallback, whose name is empty. The two literal lines pin the
    // embedded table's text, so a change there must be made here too.
    const auto fallback = hostHintFor ({});
    EXPECT_EQ (fallback.name, "");
    EXPECT_EQ (fallback.line, "MIDI out. Put an instrument after Ostinel, or route its MIDI to one");
    EXPECT_EQ (hostHintFor ("Ableton Live").line,
               "MIDI out. In Live: synth on another track, MIDI From: Ostinel, not Pre FX");
}

TEST (HostHintTest, EntriesWithoutALineOrAMatchAreLeftOut)
{
    // Only the third entry has both a line and a non-empty match, so it alone is kept. It has no
    // steps, which read back as empty.
    const auto table = HostHintTable::fromJson (R"({
        "hosts": [
            { "name": "No line", "match": ["Alpha"], "steps": "s" },
            { "name": "No match", "line": "l", "match": [] },
            { "name": "Kept", "match": ["Alpha", "Beta"], "line": "kept line" }
        ],
        "fallback": { "line": "other", "steps": "route it" }
    })");
    ASSERT_EQ (table.hosts.size(), 1u);
    // "beta 2" hits the kept entry's second match, so every match string of an entry is tried.
    EXPECT_EQ (table.find ("beta 2").line, "kept line");
    EXPECT_EQ (table.find ("beta 2").steps, "");
    EXPECT_EQ (table.find ("Gamma").line, "other");
}

TEST (HostHintTest, ABrokenFileGivesOnlyTheFallback)
{
    // A hosts value that is not an array drops every host, yet the fallback still parses and
    // answers lookups.
    const auto notAnArray = HostHintTable::fromJson (R"({ "hosts": {}, "fallback": { "line": "x" } })");
    EXPECT_TRUE (notAnArray.hosts.empty());
    EXPECT_EQ (notAnArray.find ("Reaper").line, "x");

    // Text that is not JSON gives neither hosts nor a fallback line, so find answers with an empty
    // line.
    const auto noFallback = HostHintTable::fromJson ("not json");
    EXPECT_TRUE (noFallback.hosts.empty());
    EXPECT_EQ (noFallback.find ("Reaper").line, "");
}
} // namespace
