#include "editor/OstinelEditor.h"

#include "language/FunctionWords.h"
#include "processor/OstinelProcessor.h"

namespace
{
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");
constexpr int previewLength = 72;

// The ready-made arguments of the verbs that take more than a pattern, written before the wrapped
// line; every one lies in its word's range.
struct VerbTemplate
{
    const char* verb;
    const char* leading;
};

constexpr VerbTemplate templates[] = {
    {"off", "0.125, "}, {"every", "4, rev, "}, {"transpose", "2, "}, {"iter", "4, "},   {"ply", "2, "},
    {"chunk", "4, rev, "}, {"channel", "1, "}, {"cc", "1, "},        {"ramp", "30, 120, "}, {"swing", "0.6, "},
    {"accel", "2, "},
};

juce::String wrapped (const juce::String& verb, const juce::String& code)
{
    juce::String leading;
    for (const auto& row : templates)
        if (verb == row.verb)
            leading = row.leading;
    return verb + "(" + leading + code + ")";
}

// A line's code and its comment, which runs from the line's first "//" to its end, as the compiler reads it.
struct LineParts
{
    juce::String code; // trimmed
    juce::String comment;
};

LineParts partsOf (const juce::String& line)
{
    const auto commentStart = line.indexOf ("//");
    if (commentStart < 0)
        return {line.trim(), {}};
    return {line.substring (0, commentStart).trim(), line.substring (commentStart)};
}

// Lines without code and definitions are never wrapped.
bool isWrappable (const juce::String& line)
{
    const auto code = partsOf (line).code;
    return code.isNotEmpty() && ! code.containsChar ('=');
}

// The comment stays after the call, so that it cannot swallow the closing parenthesis.
juce::String wrappedLine (const juce::String& verb, const juce::String& line)
{
    const auto [code, comment] = partsOf (line);
    return wrapped (verb, code) + (comment.isEmpty() ? juce::String() : " " + comment);
}
} // namespace

VerbWrap OstinelEditor::wrapLastLine (const juce::String& verb) const
{
    auto lines = juce::StringArray::fromLines (patternEditor.getText());
    int chosen = lines.size() - 1;
    while (chosen >= 0 && ! isWrappable (lines[chosen]))
        --chosen;
    if (chosen < 0)
        return {{}, {}, "needs a pattern to wrap: type a line first"};

    const auto line = wrappedLine (verb, lines[chosen]);
    lines.set (chosen, line);
    const auto program = lines.joinIntoString ("\n");
    if (! processor.compileText (program).ok)
        return {{}, line, "would not parse around that line"};
    return {program, line, {}};
}

void OstinelEditor::applyVerb (const juce::String& verb)
{
    const auto result = wrapLastLine (verb);
    if (result.text.isNotEmpty())
    {
        putInText (result.text);
        flash = 1.0f;
        setHint (verb + " applied. Undo steps back", 3200);
    }
    else
        setHint (verb + ": " + result.error, 3200);
    verbHint = hint;
}

void OstinelEditor::previewVerb (const juce::String& verb)
{
    if (verb.isEmpty())
    {
        // Leaving the bar takes back only a message of the bar's own.
        if (hint == verbHint && hint.contains (": "))
            hintExpiry = 0;
        return;
    }

    const auto result = wrapLastLine (verb);
    const auto description = juce::String::fromUTF8 (quillmere::describeFunctionWord (verb.toStdString()));
    setHint (verb + " " + description + separator +
                 (result.text.isNotEmpty() ? result.line.substring (0, previewLength) : result.error),
             1200);
    verbHint = hint;
}
