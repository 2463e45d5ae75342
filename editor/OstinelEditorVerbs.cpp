#include "editor/OstinelEditor.h"

#include "language/FunctionWords.h"
#include "processor/OstinelProcessor.h"

namespace
{
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");
constexpr int previewLength = 72;

// The verb's call around a line, with ready-made arguments.
juce::String wrapped (const juce::String& verb, const juce::String& line)
{
    static const std::pair<const char*, const char*> leadingArguments[] = {
        {"off", "0.125, "}, {"every", "4, rev, "}, {"transpose", "2, "}, {"iter", "4, "},
        {"ply", "2, "},     {"chunk", "4, rev, "}, {"channel", "1, "},
    };
    juce::String arguments;
    for (const auto& [word, leading] : leadingArguments)
        if (verb == word)
            arguments = leading;
    return verb + "(" + arguments + line + ")";
}

// Blank lines, comments and definitions are never wrapped.
bool isWrappable (const juce::String& line)
{
    const auto trimmed = line.trim();
    return trimmed.isNotEmpty() && ! trimmed.startsWith ("//") && ! trimmed.containsChar ('=');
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

    const auto line = wrapped (verb, lines[chosen].trim());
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
