#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Where the plug-in's MIDI has to go in one host: the header's line and its tooltip.
struct HostHint
{
    juce::String name;
    juce::String line;
    juce::String steps;
    juce::StringArray match;
};

// The host entries in file order and the hint for every other host.
struct HostHintTable
{
    std::vector<HostHint> hosts;
    HostHint fallback;

    // Entries without a line or without a match string are left out.
    static HostHintTable fromJson (const juce::String& json);

    // The first entry one of whose match strings begins the description, ignoring case;
    // otherwise the fallback. The returned hint carries no match strings.
    HostHint find (const juce::String& description) const;
};

// The hint for the host of this description, from the embedded host table.
HostHint hostHintFor (const juce::String& description);
