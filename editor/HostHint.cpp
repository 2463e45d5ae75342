/*
 * Parses the embedded host table once into entries and a fallback. It then matches a host
 * description against each entry's match prefixes, ignoring case, in file order. hintOf reads one
 * JSON object, and fromJson keeps only the entries that have both a line and match strings.
 * hostHintFor builds the table on its first call and holds it in a function-local static.
 */
#include "editor/HostHint.h"

#include "BinaryData.h"

namespace
{
HostHint hintOf (const juce::var& entry)
{
    HostHint hint;
    hint.name = entry.getProperty ("name", {}).toString();
    hint.line = entry.getProperty ("line", {}).toString();
    hint.steps = entry.getProperty ("steps", {}).toString();
    // A missing or non-array match property leaves the list empty, so fromJson drops that entry.
    if (const auto* match = entry.getProperty ("match", {}).getArray())
        for (const auto& text : *match)
            hint.match.add (text.toString());
    return hint;
}

bool begins (const juce::String& description, const juce::String& prefix)
{
    // Compares the description's leading characters, upper-cased, with the upper-cased prefix; a
    // description shorter than the prefix fails at once.
    return description.length() >= prefix.length() &&
           description.substring (0, prefix.length()).toUpperCase() == prefix.toUpperCase();
}
} // namespace

HostHintTable HostHintTable::fromJson (const juce::String& json)
{
    const auto root = juce::JSON::parse (json);
    HostHintTable table;
    if (const auto* hosts = root.getProperty ("hosts", {}).getArray())
        for (const auto& entry : *hosts)
        {
            auto hint = hintOf (entry);
            if (hint.line.isNotEmpty() && ! hint.match.isEmpty())
                table.hosts.push_back (std::move (hint));
        }
    table.fallback = hintOf (root.getProperty ("fallback", {}));
    // The fallback never carries a name or match strings, whatever the JSON holds for it.
    table.fallback.name.clear();
    table.fallback.match.clear();
    return table;
}

HostHint HostHintTable::find (const juce::String& description) const
{
    for (const auto& host : hosts)
        for (const auto& prefix : host.match)
            if (begins (description, prefix))
                return {host.name, host.line, host.steps, {}};
    return fallback;
}

HostHint hostHintFor (const juce::String& description)
{
    // Built once, on the first call; C++ makes a function-local static's initialisation
    // thread-safe.
    static const HostHintTable table =
        HostHintTable::fromJson (juce::String::fromUTF8 (BinaryData::hosts_json, BinaryData::hosts_jsonSize));
    return table.find (description);
}
