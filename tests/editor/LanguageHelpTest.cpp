/*
 * Checks the help the pattern editor draws on: completionsFor's lists and their order at each kind
 * of place, readsAsCompleteWord, explainWord's hover sentences and noteName. FixedContext answers
 * for the processor through HelpContext with fixed values: key note 60, no chord, a chosen
 * document text, and fixed notes for a few words. Every expected note name therefore follows from
 * those numbers. rowsOf and wordsOf flatten suggestion lists into plain strings so whole lists
 * compare in one expectation.
 */
#include "editor/LanguageHelp.h"
#include "editor/WordNotationRows.h"
#include "language/FunctionWords.h"
#include "vocabulary/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The processor's side as fixed answers: C3 major, the key note C3, and a few words' notes.
class FixedContext : public HelpContext
{
public:
    // An empty reading, also the one handed to the vocabulary for words the table lacks.
    ostinel::Reading reading() const override { return {}; }
    int keyNote() const override { return key; }
    juce::String chordName() const override { return chord; }
    juce::String documentText() const override { return text; }

    // A word of the table sounds its fixed notes; any other what the dictionary makes of it.
    std::vector<int> notesOfWord (const juce::String& word) const override
    {
        // Table words win over the vocabulary. This is how lt is fixed at 41, which reads as F1 in
        // its descriptions.
        const auto found = notes.find (word.toStdString());
        return found == notes.end() ? ostinel::Vocabulary::instance().notesOfWord (word.toStdString(), reading())
                                    : found->second;
    }

    // MIDI note of the key. It is 60, which noteName spells C3, and the key-hit explanations quote
    // it.
    int key = 60;
    // Empty means no chord is under the step, so degrees count from C3 major. The last hover test
    // sets it to "Am" to switch the wording.
    juce::String chord;
    // Searched for the user's own definitions, written as name = value on a line.
    juce::String text;
    // MIDI numbers with 60 as C3. For example, c3'maj7'drop2 takes the second-highest note of 60
    // 64 67 71 down an octave to 55, giving G2 C3 E3 B3 as the voicing test expects.
    std::map<std::string, std::vector<int>> notes{{"e1", {40}},
                                                  {"e2", {52}},
                                                  {"lt", {41}},
                                                  {"bd", {36}},
                                                  {"hh", {42}},
                                                  {"oh", {46}},
                                                  {"2", {64}},
                                                  {"c3", {60}},
                                                  {"c3'maj", {60, 64, 67}},
                                                  {"c3'm", {60, 63, 67}},
                                                  {"c3'maj7'drop2", {55, 60, 64, 71}},
                                                  {"c3'maj7'open", {60, 64, 71, 79}},
                                                  {"c3'maj7'inv1", {64, 67, 71, 72}},
                                                  {"c3'maj7'inv2", {67, 71, 72, 76}},
                                                  {"c3'maj7'inv3", {71, 72, 76, 79}}};
};

using Rows = std::vector<std::pair<std::string, std::string>>;

// Copies at most count suggestions starting at index first and stops at the list's end, so a first
// past the end gives no rows. The default of 100 is more than any list built here.
Rows rowsOf (const std::vector<PatternEditor::Suggestion>& list, size_t first = 0, size_t count = 100)
{
    Rows rows;
    for (size_t i = first; i < list.size() && i < first + count; ++i)
        rows.emplace_back (list[i].word.toStdString(), list[i].description.toStdString());
    return rows;
}

std::vector<std::string> wordsOf (const std::vector<PatternEditor::Suggestion>& list)
{
    std::vector<std::string> words;
    for (const auto& s : list)
        words.push_back (s.word.toStdString());
    return words;
}

// Within one prefix, function words come first with their opening parenthesis, then drum words
// described by kit piece, then note names with octaves 1 to 5 appended.
TEST (Completion, OffersFunctionWordsDrumsAndOctavesInThatOrder)
{
    const FixedContext context;

    EXPECT_EQ (rowsOf (completionsFor ("o", context)),
               (Rows{{"off(", "and again, a fraction of a cycle later, over the top"},
                     {"oh", "an open hat, A#1"},
                     {"open", "an open hat, A#1"}}));

    // The typed word itself stays in the list; the pattern editor drops it.
    EXPECT_EQ (rowsOf (completionsFor ("k", context)), (Rows{{"kick", "a kick, C1"}, {"k", "a kick, C1"}}));

    EXPECT_EQ (rowsOf (completionsFor ("e", context)), (Rows{{"every(", "do something to it every nth cycle"},
                                                             {"e1", "the note E1"},
                                                             {"e2", "the note E2"},
                                                             {"e3", "the note E3"},
                                                             {"e4", "the note E4"},
                                                             {"e5", "the note E5"}}));

    // Drums come in pairs of short and long name, for example cp then clap, before the five
    // octaves of c.
    EXPECT_EQ (wordsOf (completionsFor ("c", context)),
               (std::vector<std::string>{"chunk(", "channel(", "cc(", "cp", "clap", "ch", "cr", "crash", "cb",
                                         "cowbell", "cl", "clave", "cg", "conga", "c1", "c2", "c3", "c4", "c5"}));

    // Octaves complete a note name that has none; c3, b4 or f#2 are notes already.
    for (const auto* complete : {"c3", "b4", "f#2", "eb1"})
        EXPECT_TRUE (completionsFor (complete, context).empty()) << complete;
    // A sharp with no octave gets the same five octaves as a plain note name.
    EXPECT_EQ (wordsOf (completionsFor ("f#", context)), (std::vector<std::string>{"f#1", "f#2", "f#3", "f#4", "f#5"}));
    // Flats are described by their sharp, bb1 as A#1, since noteName spells sharps only.
    EXPECT_EQ (rowsOf (completionsFor ("bb", context), 0, 1), (Rows{{"bb1", "the note A#1"}}));

    // A prefix that nothing starts with gives an empty list, not the fallback key hit.
    EXPECT_TRUE (completionsFor ("zq", context).empty());
}

TEST (Completion, NamesTheKitPieceWithItsArticle)
{
    const FixedContext context;
    EXPECT_EQ (rowsOf (completionsFor ("rim", context)), (Rows{{"rim", "a rimshot, C#1"}}));
    EXPECT_EQ (rowsOf (completionsFor ("hh", context)), (Rows{{"hh", "a closed hat, F#1"}}));
    EXPECT_EQ (rowsOf (completionsFor ("lt", context)), (Rows{{"lt", "a low tom, F1"}}));
}

TEST (Completion, AfterAQuoteOffersChordSuffixesAsTheVocabularySpellsThem)
{
    const FixedContext context;
    // After one quote the suffix typed is matched against the chord suffixes without regard to
    // case. The head keeps its case, as C3'Su shows. A chord's description is its notes alone: 60
    // 64 67 reads C3 E3 G3.
    EXPECT_EQ (wordsOf (completionsFor ("c3'm", context)),
               (std::vector<std::string>{"c3'maj", "c3'M", "c3'min", "c3'm", "c3'maj7", "c3'M7", "c3'm7", "c3'min7",
                                         "c3'm7b5", "c3'm6", "c3'maj9", "c3'm9", "c3'madd9"}));
    EXPECT_EQ (rowsOf (completionsFor ("c3'maj", context), 0, 1), (Rows{{"c3'maj", "C3 E3 G3"}}));
    EXPECT_EQ (wordsOf (completionsFor ("C3'Su", context)), (std::vector<std::string>{"C3'sus2", "C3'sus4"}));
}

TEST (Completion, AfterASecondQuoteOffersVoicingsThenInversions)
{
    const FixedContext context;
    // With a second quote and nothing after it, every voicing is listed before the three
    // inversions.
    const auto all = completionsFor ("c3'maj7'", context);
    EXPECT_EQ (wordsOf (all),
               (std::vector<std::string>{
                   "c3'maj7'close", "c3'maj7'open", "c3'maj7'drop2", "c3'maj7'drop3", "c3'maj7'spread", "c3'maj7'shell",
                   "c3'maj7'fourths", "c3'maj7'lead", "c3'maj7'drop24", "c3'maj7'rootless", "c3'maj7'quintal",
                   "c3'maj7'cluster", "c3'maj7'wide", "c3'maj7'bell", "c3'maj7'inv1", "c3'maj7'inv2", "c3'maj7'inv3"}));
    // Voicing rows name the voicing, then give the table's notes. Open is 60 64 71 79, which reads
    // C3 E3 B3 G4.
    EXPECT_EQ (rowsOf (all, 1, 2),
               (Rows{{"c3'maj7'open", "open: C3 E3 B3 G4"}, {"c3'maj7'drop2", "drop 2: G2 C3 E3 B3"}}));
    EXPECT_EQ (rowsOf (completionsFor ("c3'maj7'I", context)),
               (Rows{{"c3'maj7'inv1", "first inversion: E3 G3 B3 C4"},
                     {"c3'maj7'inv2", "second inversion: G3 B3 C4 E4"},
                     {"c3'maj7'inv3", "third inversion: B3 C4 E4 G4"}}));
}

TEST (Completion, AHeadThatCarriesNoChordOffersNoChordWords)
{
    const FixedContext context;
    // Chord words need a head that sounds notes and, before a second quote, a known chord suffix.
    // zz is no note, mja is no suffix, and riff is not defined in this context's empty text.
    for (const auto* word : {"zz'", "zz'm", "c3'mja'", "c3'mja'dr", "riff'maj'"})
        EXPECT_TRUE (completionsFor (word, context).empty()) << word;
}

TEST (Completion, OffersTheUsersDefinitionsFirst)
{
    FixedContext context;
    // A definition's value is quoted without the comment after it and is cut short when long.
    // Definitions come before built-in words of the same prefix and keep their case, so Ride and
    // ride both appear.
    context.text = "riff = c3 d3 e3 g3 // the hook\nRide = a very long value that runs on past the cut\nriff";

    EXPECT_EQ (rowsOf (completionsFor ("ri", context)), (Rows{{"riff", "yours: c3 d3 e3 g3"},
                                                              {"Ride", "yours: a very long value that runs on pas"},
                                                              {"rim", "a rimshot, C#1"},
                                                              {"ride", "a ride, D#2"}}));
}

// After '%' the list holds the arpeggio's modes as the notation card shows them, with the
// meaning of the card's row; after a mark that takes a number it holds nothing.
TEST (Completion, AfterAMarkOffersOnlyWhatCanStandThere)
{
    FixedContext context;
    // rim is also a user name here. The arpeggio checks thus show that a defined name starting
    // with r is still left out where only modes may stand.
    context.text = "rim = bd\nrim";

    // With nothing typed, all nine modes are offered in the card's order.
    EXPECT_EQ (wordsOf (completionsFor ("", context, WordPlace::arpeggioMode)),
               (std::vector<std::string>{"d", "ud", "o", "i", "a", "p", "w", "r", "s"}));
    EXPECT_EQ (wordsOf (completionsFor ("u", context, WordPlace::arpeggioMode)), (std::vector<std::string>{"ud"}));
    EXPECT_EQ (wordsOf (completionsFor ("r", context, WordPlace::arpeggioMode)), (std::vector<std::string>{"r"}));
    // Modes match only as a prefix of a mode. Longer words, digits and letters no mode starts with
    // give nothing.
    for (const auto* typed : {"x", "ud8", "8", "re", "rev"})
        EXPECT_TRUE (completionsFor (typed, context, WordPlace::arpeggioMode).empty()) << typed;

    // Each mode's description must equal the meaning of the card row whose syntax holds % followed
    // by that mode, so the two cannot disagree.
    for (const auto& mode : completionsFor ("", context, WordPlace::arpeggioMode))
    {
        const auto& rows = wordNotationRows();
        const auto row = std::find_if (rows.begin(), rows.end(),
                                       [&] (const NotationRow& r) { return r.syntax.contains ("%" + mode.word); });
        ASSERT_NE (row, rows.end()) << mode.word;
        EXPECT_EQ (mode.description, row->meaning) << mode.word;
    }

    // The same words that complete at an ordinary place give nothing where a number must stand.
    for (const auto* typed : {"r", "rim", "bd", "c3'm", "c3'maj7'"})
    {
        EXPECT_FALSE (completionsFor (typed, context).empty()) << typed;
        EXPECT_TRUE (completionsFor (typed, context, WordPlace::number).empty()) << typed;
    }
}

// In a call's change argument the list holds the words that can stand there, each put in
// without a '(' and described as anywhere else; no drum, note or name.
TEST (Completion, InAChangeArgumentOffersOnlyTheChangeWords)
{
    FixedContext context;
    context.text = "rim = bd\nrim";

    // Only the three change words are offered, matched by prefix without regard to case. Drums,
    // notes, the defined rim and other function words such as off are left out.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {"rev", "invert", "palindrome"}},
        {"r", {"rev"}},
        {"I", {"invert"}},
        {"pal", {"palindrome"}},
        {"rev", {"rev"}},
        {"rim", {}},
        {"s", {}},
        {"o", {}},
        {"c3", {}},
    };
    for (const auto& [typed, words] : cases)
        EXPECT_EQ (wordsOf (completionsFor (typed, context, WordPlace::changeWord)), words) << typed;

    // Change words take their descriptions from describeFunctionWord, as they would anywhere else.
    for (const auto& change : completionsFor ("", context, WordPlace::changeWord))
        EXPECT_EQ (change.description, quillmere::describeFunctionWord (change.word.toStdString())) << change.word;
}

// Return keeps such a word as typed instead of taking the list's first row.
TEST (CompleteWord, IsANameTheTextDefinesOrAWordThatSoundsNotes)
{
    FixedContext context;
    context.text = "riff = c3 d3 e3 g3\nriff";

    // A word is complete when the text defines it or it sounds notes as a chord, note, drum or
    // degree. Prefixes of names or function words, a bare function word, unknown words and chords
    // with an unknown suffix are not.
    const std::pair<const char*, bool> cases[] = {
        {"c3'm", true}, {"c3", true},  {"bd", true},     {"2", true},   {"riff", true},
        {"ri", false},  {"ev", false}, {"every", false}, {"zz", false}, {"c3'mja", false},
    };
    for (const auto& [word, complete] : cases)
        EXPECT_EQ (readsAsCompleteWord (word, context), complete) << word;
}

struct ExplainCase
{
    const char* word;
    const char* explanation;
};

TEST (HoverExplanation, SaysHowEachKindOfWordIsRead)
{
    FixedContext context;
    context.text = "riff = c3 d3 e3 g3 // the hook\nriff";

    // Each kind of word gets its own sentence: a drum gives its note and is never transposed, a
    // degree is counted from the key's scale, and any word otherwise unknown is a hit on the key.
    // The same holds for a chord word with a suffix no chord has.
    const ExplainCase cases[] = {
        {"", ""},
        {"~", "a rest: nothing sounds on this step"},
        {"_", "hold the step before this one longer"},
        {"every", "every: do something to it every nth cycle"},
        {"riff", "riff: your own pattern, c3 d3 e3 g3"},
        {"bd", "bd: a kick on C1, never transposed"},
        {"hh", "hh: a hat on F#1, never transposed"},
        {"oh", "oh: a open on A#1, never transposed"},
        {"lt", "lt: a drum on F1, never transposed"}, // no word of three letters for its note
        {"2", "2: degree 2, which is E3 here, counted from C3 major"},
        {"c3", "c3: the note C3"},
        {"c3'maj", "c3'maj: a chord, C3 E3 G3"},
        {"c3'mja", "c3'mja: a hit on the key, C3"},
        {"zz", "zz: a hit on the key, C3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (explainWord (c.word, context).toStdString(), c.explanation) << c.word;

    // With a chord set, degrees count from that chord and the key hit follows the key note. 57 is
    // three semitones below C3, which is A2.
    context.chord = "Am";
    context.key = 57;
    EXPECT_EQ (explainWord ("2", context), "2: degree 2, which is E3 here, counted from the Am under it");
    EXPECT_EQ (explainWord ("zz", context), "zz: a hit on the key, A2");
}

TEST (HoverExplanation, QuotesAtMostTheFirst46CharactersOfADefinition)
{
    FixedContext context;
    // The value is trimmed at both ends and then cut to 46 characters, so the space that is the
    // 46th character stays.
    context.text = "long =   0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 7   \nlong";
    EXPECT_EQ (explainWord ("long", context).toStdString(),
               "long: your own pattern, 0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 7 0 1 2 3 4 5 6 ");
}

TEST (NoteNames, UseSharpsAndMiddleCAsC3)
{
    // With 60 as C3, the octave is note / 12 - 2. So 0 is C-2, and 127, at 10 octaves and 7
    // semitones, is G8. Notes outside 0 to 127 give an empty name.
    EXPECT_EQ (noteName (60), "C3");
    EXPECT_EQ (noteName (61), "C#3");
    EXPECT_EQ (noteName (0), "C-2");
    EXPECT_EQ (noteName (127), "G8");
    EXPECT_EQ (noteName (-1), "");
    EXPECT_EQ (noteName (128), "");
}
} // namespace
