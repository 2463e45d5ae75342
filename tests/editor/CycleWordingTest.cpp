// The pattern's unit of time is the cycle, and Cycle can make it a beat or four bars: the texts
// that describe the notation, its function words and the window's controls say "cycle" for it,
// and "bar" only where a real bar is meant.

#include "EditorFixture.h"

#include "language/FunctionWords.h"
#include "processor/ParameterChoices.h"

namespace
{
using namespace ostinel::test;

// Phrases in which "bar" is a real bar: Cycle's own lengths, bar lines and the cycle bar widget.
juce::StringArray realBarPhrases()
{
    juce::StringArray phrases{"bar line", "cycle bar"};
    for (const auto& choice : cycleChoices)
        if (choice.contains ("bar"))
            phrases.add (choice);
    return phrases;
}

bool countsTimeInBars (const juce::String& text)
{
    auto rest = text.toLowerCase();
    for (const auto& phrase : realBarPhrases())
        rest = rest.replace (phrase, " ");
    const auto words = juce::StringArray::fromTokens (rest, " ,.;:!?()'\"", "");
    return words.contains ("bar") || words.contains ("bars");
}

struct Text
{
    juce::String where;
    juce::String text;
};

void addTooltips (juce::Component& component, std::vector<Text>& texts)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        texts.push_back ({"tooltip", client->getTooltip()});
    for (auto* child : component.getChildren())
        addTooltips (*child, texts);
}

class CycleWordingTest : public EditorFixture
{
protected:
    // Every description the window can show: the function words' reference, hover and signature
    // help, the completion list, the notation card and the tooltips of its controls.
    std::vector<Text> shownTexts()
    {
        std::vector<Text> texts;
        auto& patternEditor = editor->patternEditor;
        for (const auto& word : quillmere::functionWords())
        {
            texts.push_back ({word, quillmere::describeFunctionWord (word)});
            texts.push_back ({"hover on " + word, patternEditor.describeWord (word)});
            for (const auto& argument : quillmere::signatureHelp (word))
                texts.push_back ({word + " " + argument.name, argument.text});
        }
        for (const juce::String typed : {"", "c3'", "c3'maj7'"})
            for (const auto& suggestion : patternEditor.suggest (typed, WordPlace::step))
                texts.push_back ({"completion " + suggestion.word, suggestion.description});
        for (const auto& row : editor->notationPanel.rows)
            texts.push_back ({"notation row " + row.syntax, row.meaning});
        addTooltips (*editor, texts);
        return texts;
    }
};

TEST_F (CycleWordingTest, ATextSaysBarOnlyWhereARealBarIsMeant)
{
    const std::pair<const char*, bool> rule[] = {
        {"the same bar, backwards", true},
        {"how often: 4 means every fourth bar", true},
        {"Bars of the pattern", true},
        {"with Cycle at 4 bars it is heard up to 4 bars later", false},
        {"on the host's bar lines", false},
        {"the cycle bar lights each note", false},
        {"barely a cycle", false},
    };
    for (const auto& [text, flagged] : rule)
        EXPECT_EQ (countsTimeInBars (text), flagged) << text;

    const auto texts = shownTexts();
    EXPECT_GT (texts.size(), 150u) << "the walk reaches every kind of text";
    for (const auto& [where, text] : texts)
        EXPECT_FALSE (countsTimeInBars (text)) << where << ": " << text;
}
} // namespace
