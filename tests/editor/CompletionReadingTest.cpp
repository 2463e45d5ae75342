// Every completion the list offers, for every kind of typed word, reads in the pattern language
// as what its label says it is, with the processor's own compiler and renderer.

#include "EditorFixture.h"

#include "editor/LanguageHelp.h"
#include "language/FunctionWords.h"
#include "language/Outline.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
using namespace ostinel::test;

class CompletionReadingTest : public EditorFixture
{
protected:
    // The names of the notes the word plays as a pattern of its own, ascending, "" for none.
    juce::String notesPlayed (const juce::String& word)
    {
        processor->setPattern (word);
        quillmere::EventList events (512);
        processor->renderCycle (0, events);
        std::vector<int> notes;
        for (size_t i = 0; i < events.count; ++i)
            if (events[i].level > 0.0 && events[i].controller < 0)
                notes.push_back (processor->noteForCode (events[i].pitch));
        std::sort (notes.begin(), notes.end());
        juce::StringArray names;
        for (const auto note : notes)
            names.add (noteName (note));
        return names.joinIntoString (" ");
    }

    // The notes a label names: what follows "the note ", or a voicing's or inversion's ": ",
    // or the whole label of a chord suffix.
    static juce::String namedNotes (const juce::String& label)
    {
        if (label.startsWith ("the note "))
            return label.fromFirstOccurrenceOf ("the note ", false, false);
        if (label.contains (": "))
            return label.fromFirstOccurrenceOf (": ", false, false);
        return label;
    }

    // Checks one candidate against the kind of word its label says it is.
    void expectReadsAsLabelled (const juce::String& typed, const PatternEditor::Suggestion& s)
    {
        const auto utf8 = s.word.toStdString();
        const auto& vocabulary = ostinel::Vocabulary::instance();
        SCOPED_TRACE ("typed " + typed.toStdString() + ", offered " + utf8 + " as \"" +
                      s.description.toStdString() + "\"");

        if (s.word.endsWithChar ('('))
        {
            const auto verb = s.word.dropLastCharacters (1).toStdString();
            EXPECT_GT (quillmere::functionWordKind (verb), 0);
            EXPECT_EQ (s.description, juce::String (quillmere::describeFunctionWord (verb)));
            return;
        }

        if (s.description.startsWith ("yours: "))
        {
            const auto text = editor->patternEditor.getText();
            const auto lines = quillmere::scanLines (text.toStdString());
            EXPECT_TRUE (std::any_of (lines.definitions.begin(), lines.definitions.end(),
                                      [&] (const auto& d) { return d.name == utf8; }));
            EXPECT_TRUE (processor->compileText (text + "\n" + s.word).ok);
            return;
        }

        EXPECT_TRUE (processor->compileText (s.word).ok);
        const auto played = notesPlayed (s.word);
        EXPECT_TRUE (played.isNotEmpty()) << "plays no note";

        if (vocabulary.isDrumWord (utf8))
        {
            EXPECT_TRUE (s.description.endsWith (", " + played)) << "a drum on " << played;
            return;
        }
        EXPECT_EQ (namedNotes (s.description), played);
    }
};

TEST_F (CompletionReadingTest, EveryCandidateReadsAsItsLabelSays)
{
    editor->patternEditor.setText ("riff = c3 d3 e3 g3\nRide = bd sn\nriff Ride");

    juce::StringArray typed;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        typed.add (juce::String::charToString (letter));
    typed.addArray ({"b4", "c3", "f#", "bb", "eb", "cb", "cs", "ri", "c3'", "c3'm", "c3'maj7'", "c3'maj7'd",
                     "c3'maj7'i", "0'", "4'7", "4'7'", "e'", "e'm7'", "bd'", "zz'", "c3'mja'", "1"});

    size_t offered = 0;
    for (const auto& word : typed)
    {
        const auto candidates = completionsFor (word, editor->helpContext);
        offered += candidates.size();
        for (const auto& candidate : candidates)
            expectReadsAsLabelled (word, candidate);
    }
    EXPECT_GT (offered, 200u);
}

// A mode the list offers after '%' is read as the arpeggio's mode, not as a step of its own:
// the chord's four notes share its one step.
TEST_F (CompletionReadingTest, EveryArpeggioModeOfferedSpreadsTheChord)
{
    const auto modes = completionsFor ("", editor->helpContext, WordPlace::arpeggioMode);
    ASSERT_FALSE (modes.empty());
    for (const auto& mode : modes)
    {
        const auto text = "c3'maj7%" + mode.word;
        ASSERT_TRUE (processor->compileText (text).ok) << text;
        processor->setPattern (text);
        quillmere::EventList events (64);
        processor->renderCycle (0, events);
        ASSERT_EQ (events.count, 4u) << text;
        for (size_t i = 0; i < events.count; ++i)
            EXPECT_DOUBLE_EQ (events[i].length, 0.25) << text;
    }
}

// Every change word offered compiles in each argument that takes one, and the list offers every
// word the compiler takes there.
TEST_F (CompletionReadingTest, EveryChangeWordOfferedStandsInItsCall)
{
    const std::pair<std::string, int> changeArguments[] = {{"every", 1}, {"chunk", 1}};
    for (const auto& verb : quillmere::functionWords())
        for (int argument = 0; argument < 4; ++argument)
            EXPECT_EQ (quillmere::takesOnlyChangeWord (verb, argument),
                       std::find (std::begin (changeArguments), std::end (changeArguments),
                                  std::make_pair (verb, argument))
                           != std::end (changeArguments))
                << verb << " " << argument;

    juce::StringArray offered;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        for (const auto& change :
             completionsFor (juce::String::charToString (letter), editor->helpContext, WordPlace::changeWord))
        {
            offered.addIfNotAlreadyThere (change.word);
            for (const auto& [verb, argument] : changeArguments)
            {
                const auto text = juce::String (verb) + "(2, " + change.word + ", c3 e3 g3)";
                EXPECT_TRUE (processor->compileText (text).ok) << text;
            }
        }

    juce::StringArray taken;
    for (const auto& word : quillmere::functionWords())
        if (processor->compileText ("every(2, " + juce::String (word) + ", c3 e3 g3)").ok)
            taken.add (word);
    offered.sort (false);
    taken.sort (false);
    EXPECT_EQ (offered.joinIntoString (" "), taken.joinIntoString (" "));
}

// The orders the two chance modes play over many cycles, against what the list says of each:
// `r` draws every step anew, repeats included; `s` keeps one scramble of the chord.
TEST_F (CompletionReadingTest, TheChanceModesPlayWhatTheirLabelSays)
{
    struct Case
    {
        const char* mode;
        const char* said;
        bool repeatsWithinACycle, changesAcrossCycles;
    };
    const Case cases[] = {
        {"r", "any of its notes at random each step", true, true},
        {"s", "one scramble that repeats", false, false},
    };
    for (const auto& c : cases)
    {
        const auto offered = completionsFor (c.mode, editor->helpContext, WordPlace::arpeggioMode);
        ASSERT_EQ (offered.size(), 1u) << c.mode;
        EXPECT_TRUE (offered.front().description.contains (c.said)) << c.mode << ": " << offered.front().description;

        const auto text = juce::String ("c3'maj7%") + c.mode + "4";
        processor->setPattern (text);
        std::set<std::vector<int>> orders;
        bool repeats = false;
        for (int64_t cycle = 0; cycle < 16; ++cycle)
        {
            quillmere::EventList events (64);
            processor->renderCycle (cycle, events);
            std::vector<std::pair<double, int>> steps;
            for (size_t i = 0; i < events.count; ++i)
                steps.emplace_back (events[i].start, processor->noteForCode (events[i].pitch));
            std::sort (steps.begin(), steps.end());
            std::vector<int> order;
            for (const auto& step : steps)
                order.push_back (step.second);
            ASSERT_EQ (order.size(), 4u) << text;
            repeats = repeats || std::set<int> (order.begin(), order.end()).size() < order.size();
            orders.insert (order);
        }
        EXPECT_EQ (repeats, c.repeatsWithinACycle) << text;
        EXPECT_EQ (orders.size() > 1, c.changesAcrossCycles) << text;
    }
}

TEST_F (CompletionReadingTest, ANoteWithItsOctaveIsOfferedNoMoreOctaves)
{
    for (const auto* complete : {"b4", "c3", "a1", "f#2"})
        for (const auto& candidate : completionsFor (complete, editor->helpContext))
            EXPECT_FALSE (candidate.description.startsWith ("the note")) << complete << " offers " << candidate.word;
}
} // namespace
