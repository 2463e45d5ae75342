/*
 * Renders a pattern text in the reading's key. Without `midi` it hands the vocabulary's parse
 * options to renderText. With `midi` it compiles the text itself and wraps the pattern in a
 * VoicedSource, along with the reading and the compiled "chords" definition. Each cycle is
 * rendered through that source, and each event's pitch is replaced by midiNoteOf before
 * formatting.
 */
#include "tools/RenderInKey.h"

#include "language/Compiler.h"
#include "language/Outline.h"
#include "processor/VoicedSource.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

namespace ostinel::tools
{

namespace
{
// The list's capacity per cycle; events past it are cut, and eventsCutWarning reports them.
constexpr size_t eventsPerCycle = 1024;

// The first "chords" definition that compiles on its own, or an empty pattern.
quillmere::Pattern compileChords (std::string_view text, const quillmere::ParseOptions& options)
{
    // Each "chords" definition is compiled from its value span alone, so one that fails is skipped
    // and a later one can still win.
    for (const auto& line : quillmere::scanLines (text).definitions)
        if (line.name == "chords")
            if (auto result = quillmere::compile (text.substr (line.valueStart, line.valueEnd - line.valueStart), options);
                result.ok)
                return result.pattern;
    return {};
}
} // namespace

int midiNoteOf (const quillmere::Event& event, const Reading& reading)
{
    // A controller event (controller 0 or above) or a silent one (level 0 or below) sounds no
    // note.
    if (event.controller >= 0 || event.level <= 0.0)
        return -1;
    // Pitch words below noteBase all sound the reading's key note.
    if (event.pitch >= 0 && event.pitch < pitchword::noteBase)
        return keyNote (reading);
    // Note words are offset from noteBase, so a pitch of noteBase + 60 gives note 60.
    if (event.pitch >= pitchword::noteBase && event.pitch < pitchword::drumBase)
        return event.pitch - pitchword::noteBase;
    // Drum words are offset from drumBase in the same way.
    if (event.pitch >= pitchword::drumBase && event.pitch < pitchword::degreeFirst)
        return event.pitch - pitchword::drumBase;
    // Negative pitches, and pitches at degreeFirst or above, fall through to here.
    return -1;
}

// When `from` is not below `to`, the result is ok with no lines.
RenderedText renderInKey (std::string_view text, const Reading& reading, bool midi, int64_t from, int64_t to)
{
    const auto options = Vocabulary::instance().parseOptions (reading);
    if (! midi)
        return renderText (text, options, from, to);

    RenderedText rendered;
    auto compiled = quillmere::compile (text, options);
    if (! compiled.ok)
    {
        rendered.errorPosition = compiled.errorPosition;
        rendered.message = compiled.message;
        return rendered;
    }

    // When no "chords" definition compiles, the source gets an empty chord pattern.
    const VoicedSource source (std::move (compiled.pattern), reading, compileChords (text, options));
    quillmere::EventList events (eventsPerCycle);
    for (int64_t cycle = from; cycle < to; ++cycle)
    {
        events.clear();
        source.render (cycle, events);
        for (size_t i = 0; i < events.count; ++i)
        {
            // A copy, so rewriting the pitch leaves the list as rendered.
            auto event = events[i];
            event.pitch = midiNoteOf (event, reading);
            rendered.lines += formatEvent (cycle, event) + '\n';
        }
        rendered.warnings += eventsCutWarning (cycle, events);
    }
    rendered.ok = true;
    return rendered;
}

} // namespace ostinel::tools
