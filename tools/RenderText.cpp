/*
 * Turns compiled patterns into text lines, one per event. renderText compiles once, then renders
 * each cycle into one EventList that is cleared first. It formats every event with formatEvent and
 * appends eventsCutWarning's line for any cycle that overflowed. letterOptions supplies parse
 * options that need no vocabulary.
 */
#include "tools/RenderText.h"

#include "language/Compiler.h"
#include "language/EventList.h"

#include <charconv>

namespace ostinel::tools
{

namespace
{

template <typename Number>
void appendNumber (std::string& line, Number value)
{
    // 32 characters hold any int64 and the shortest form of any double.
    char buffer[32];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    // result.ptr marks where to_chars stopped, so only the written characters are appended.
    line.append (buffer, result.ptr);
}

// Renders at most this many events per cycle, as the player does.
constexpr size_t eventsPerCycle = 1024;

} // namespace

std::string formatEvent (int64_t cycle, const quillmere::Event& event)
{
    std::string line;
    // A space goes before every field but the first, giving lines like "3 0 0.5 ..." with no
    // leading or trailing space.
    auto field = [&line] (auto value)
    {
        if (! line.empty())
            line += ' ';
        appendNumber (line, value);
    };
    field (cycle);
    field (event.start);
    field (event.length);
    field (event.pitch);
    field (event.level);
    field (event.gate);
    // Booleans are turned into ints because std::to_chars has no bool overload.
    field (event.levelIsAbsolute ? 1 : 0);
    field (event.channel);
    field (event.glide ? 1 : 0);
    field (event.controller);
    field (event.voicing);
    return line;
}

std::string eventsCutWarning (int64_t cycle, const quillmere::EventList& events)
{
    if (! events.overflow)
        return {};
    // offered() counts every event the cycle tried to add, while capacity() is how many were kept.
    return "warning cycle " + std::to_string (cycle) + " makes " + std::to_string (events.offered()) +
           " events; the first " + std::to_string (events.capacity()) + " are printed\n";
}

RenderedText renderText (std::string_view text, const quillmere::ParseOptions& options, int64_t from, int64_t to)
{
    RenderedText rendered;
    const auto compiled = quillmere::compile (text, options);
    if (! compiled.ok)
    {
        rendered.errorPosition = compiled.errorPosition;
        rendered.message = compiled.message;
        return rendered;
    }

    // Built once and cleared per cycle, so each cycle prints only its own events.
    quillmere::EventList events (eventsPerCycle);
    for (int64_t cycle = from; cycle < to; ++cycle)
    {
        events.clear();
        compiled.pattern.render (cycle, events);
        for (size_t i = 0; i < events.count; ++i)
            rendered.lines += formatEvent (cycle, events[i]) + '\n';
        rendered.warnings += eventsCutWarning (cycle, events);
    }
    rendered.ok = true;
    return rendered;
}

quillmere::ParseOptions letterOptions()
{
    quillmere::ParseOptions options;
    options.pitchWords = [] (std::string_view word) -> std::vector<int>
    {
        // A single lowercase letter maps to its place in the alphabet ("c" gives 3). Any other
        // word, including uppercase letters and longer words, gives pitch word 0.
        if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z')
            return { word[0] - 'a' + 1 };
        return { 0 };
    };
    // Pitch word 3 ("c") gives degree 2, and pitchOfDegree maps 2 back to 3. The two are inverses
    // for degrees 0 to 25.
    options.degreeOfPitch = [] (int pitchWord) { return pitchWord >= 1 && pitchWord <= 26 ? pitchWord - 1 : -100000; };
    options.pitchOfDegree = [] (int degree) { return degree + 1; };
    return options;
}

} // namespace ostinel::tools
