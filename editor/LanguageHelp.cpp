/*
 * Builds the pattern editor's completion candidates and hover explanations from the vocabulary,
 * the function words and the names the document itself defines. completionsFor picks a source by
 * the word's place and by how many apostrophes the word holds. No apostrophe gives opening words,
 * one gives chord suffixes after the head, and two give voicings and inversions. Candidates that
 * should sound notes are kept only when notesText, through the context's notesOfWord, yields some.
 * explainWord tries special symbols, function words, definitions, drums, degrees, notes and chords
 * in that order, and ends on a plain hit of the key note.
 */
#include "editor/LanguageHelp.h"

#include "editor/WordNotationRows.h"
#include "language/FunctionWords.h"
#include "language/Outline.h"
#include "vocabulary/NoteNames.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace
{
// One definition in the document: its name and the text assigned to it.
struct Definition
{
    juce::String name;
    juce::String value; // trimmed, without a trailing comment
};

std::vector<Definition> definitionsOf (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    std::vector<Definition> definitions;
    // scanLines gives byte offsets into the UTF-8 copy, so the value is cut from utf8, not from
    // the juce::String, whose indices count characters.
    for (const auto& line : quillmere::scanLines (utf8).definitions)
    {
        const auto value = utf8.substr (line.valueStart, line.valueEnd - line.valueStart);
        definitions.push_back ({juce::String::fromUTF8 (line.name.data(), static_cast<int> (line.name.size())),
                                juce::String::fromUTF8 (value.data(), static_cast<int> (value.size())).trim()});
    }
    return definitions;
}

// The longest drum word of at least three letters for the note, the first of equally long ones.
juce::String longestDrumWord (int note)
{
    std::string longest;
    for (const auto& drum : ostinel::Vocabulary::instance().drums)
        if (drum.note == note && drum.word.size() >= 3 && drum.word.size() > longest.size())
            longest = drum.word;
    return longest.empty() ? juce::String ("drum") : juce::String (longest);
}

juce::String kitPieceName (int note)
{
    const auto& names = ostinel::Vocabulary::instance().drumNames;
    // A name from drumNames wins unless it is empty; otherwise the longest drum word stands in.
    if (const auto found = names.find (note); found != names.end() && ! found->second.empty())
        return found->second;
    return longestDrumWord (note);
}

juce::String articleFor (const juce::String& name)
{
    // Only the first character is checked, against lower-case vowels: "open hat" gives "an ",
    // "kick" gives "a ".
    return name.isNotEmpty() && juce::String ("aeiou").containsChar (name[0]) ? "an " : "a ";
}

// A note name that has no octave yet, such as c, f# or bb; b4 has one and is complete.
bool isNoteNameWithoutOctave (const juce::String& word)
{
    // A digit means an octave is already typed; a non-negative result from noteNumberFromName
    // means the word is a note name.
    return ! word.containsAnyOf ("0123456789") && ostinel::noteNumberFromName (word.toStdString()) >= 0;
}

void addOpeningWords (const juce::String& word, const HelpContext& context,
                      std::vector<PatternEditor::Suggestion>& list)
{
    const auto prefix = word.toLowerCase();

    // The offering order is the document's own names first, then function words, drum words and
    // finally octave completions.
    for (const auto& definition : definitionsOf (context.documentText()))
        if (definition.name.toLowerCase().startsWith (prefix))
            list.push_back ({definition.name, "yours: " + definition.value.substring (0, 34)});

    for (const auto& function : quillmere::functionWords())
        if (juce::String (function).startsWith (prefix))
            list.push_back ({function + "(", quillmere::describeFunctionWord (function)});

    for (const auto& drum : ostinel::Vocabulary::instance().drums)
    {
        if (! juce::String (drum.word).startsWith (prefix))
            continue;
        const auto name = kitPieceName (drum.note);
        list.push_back ({drum.word, articleFor (name) + name + ", " + noteName (drum.note)});
    }

    // For "c" this tries c1 through c5 and offers each one the context says sounds a note,
    // labelled with that note's name.
    if (isNoteNameWithoutOctave (word))
        for (int octave = 1; octave <= 5; ++octave)
        {
            const auto candidate = word + juce::String (octave);
            if (const auto notes = notesText (candidate, context); notes.isNotEmpty())
                list.push_back ({candidate, "the note " + notes});
        }
}

void addChordSuffixes (const juce::String& head, const juce::String& rest, const HelpContext& context,
                       std::vector<PatternEditor::Suggestion>& list)
{
    for (const auto& chord : ostinel::Vocabulary::instance().chords)
    {
        const juce::String suffix (chord.suffix);
        // rest arrives lower-cased, so the suffix is lower-cased too for a case-blind prefix test;
        // an empty rest offers every suffix.
        if (! suffix.toLowerCase().startsWith (rest))
            continue;
        // A head that carries no chord would make a word that plays none.
        if (const auto notes = notesText (head + suffix, context); notes.isNotEmpty())
            list.push_back ({head + suffix, notes});
    }
}

void addVoicingsAndInversions (const juce::String& head, const juce::String& rest, const HelpContext& context,
                               std::vector<PatternEditor::Suggestion>& list)
{
    const auto& words = ostinel::voicingWords();
    const auto& names = ostinel::voicingNames();
    // Only a chord can be voiced or inverted: a head that is none offers nothing.
    const auto add = [&] (const juce::String& candidate, const juce::String& label)
    {
        if (const auto notes = notesText (candidate, context); notes.isNotEmpty())
            list.push_back ({candidate, label + ": " + notes});
    };

    // words and names run in parallel: the name at index i labels the word at index i.
    for (int i = 0; i < words.size(); ++i)
        if (words[i].startsWith (rest))
            add (head + words[i], names[i].toLowerCase());

    const char* labels[] = {"first inversion", "second inversion", "third inversion"};
    // Offers inv1 to inv3 where the text begins with rest. With rest "inv" all three are tried;
    // with "inv2" only the second is.
    for (int k = 1; k <= 3; ++k)
    {
        const auto inversion = "inv" + juce::String (k);
        if (inversion.startsWith (rest))
            add (head + inversion, labels[k - 1]);
    }
}

// The words that can stand as a call's change, as the compiler reads them; they take no '(' there.
void addChangeWords (const juce::String& word, std::vector<PatternEditor::Suggestion>& list)
{
    const auto prefix = word.toLowerCase();
    // Only function words that isChangeWord accepts are offered, and unlike the opening words they
    // get no '('.
    for (const auto& function : quillmere::functionWords())
        if (quillmere::isChangeWord (function) && juce::String (function).startsWith (prefix))
            list.push_back ({function, quillmere::describeFunctionWord (function)});
}

// The modes the notation card shows, each with its row's meaning: "a%o a%i a%a" gives o, i and a.
void addArpeggioModes (const juce::String& word, std::vector<PatternEditor::Suggestion>& list)
{
    const auto prefix = word.toLowerCase();
    // Each row's syntax is split on whitespace. For an example such as "a%io", the lower-case
    // letters after '%', up to the first other character, become the candidate.
    for (const auto& row : wordNotationRows())
        for (const auto& example : juce::StringArray::fromTokens (row.syntax, false))
        {
            const auto letters = example.fromFirstOccurrenceOf ("%", false, false)
                                     .initialSectionContainingOnly ("abcdefghijklmnopqrstuvwxyz");
            if (letters.isNotEmpty() && letters.startsWith (prefix))
                list.push_back ({letters, row.meaning});
        }
}
} // namespace

juce::String noteName (int note)
{
    // Anything outside MIDI's 0 to 127 has no name.
    if (note < 0 || note > 127)
        return {};
    // Middle C at octave 3 means 61 gives C#3 and 72 gives C4.
    return juce::MidiMessage::getMidiNoteName (note, true, true, 3);
}

juce::String notesText (const juce::String& word, const HelpContext& context)
{
    juce::StringArray names;
    // Names follow the order the context returns the notes in, so the text reads from low to high.
    for (const auto note : context.notesOfWord (word))
        names.add (noteName (note));
    return names.joinIntoString (" ");
}

std::vector<PatternEditor::Suggestion> completionsFor (const juce::String& word, const HelpContext& context,
                                                       WordPlace place)
{
    std::vector<PatternEditor::Suggestion> list;
    // Number places get no candidates. Arpeggio modes and change words each have a list of their
    // own and skip the quote analysis.
    if (place == WordPlace::number)
        return list;
    if (place == WordPlace::arpeggioMode)
    {
        addArpeggioModes (word, list);
        return list;
    }
    if (place == WordPlace::changeWord)
    {
        addChangeWords (word, list);
        return list;
    }

    const auto firstQuote = word.indexOfChar ('\'');
    // The second quote is searched for only after the first, so "c'maj'" gives firstQuote 1 and
    // secondQuote 5.
    const auto secondQuote = firstQuote < 0 ? -1 : word.indexOfChar (firstQuote + 1, '\'');

    if (firstQuote < 0)
        addOpeningWords (word, context, list);
    else if (secondQuote < 0)
        addChordSuffixes (word.substring (0, firstQuote + 1), word.substring (firstQuote + 1).toLowerCase(), context,
                          list);
    else
        addVoicingsAndInversions (word.substring (0, secondQuote + 1), word.substring (secondQuote + 1).toLowerCase(),
                                  context, list);
    return list;
}

bool readsAsCompleteWord (const juce::String& word, const HelpContext& context)
{
    // A word that sounds notes counts as complete before any definition is scanned, so the
    // document text is read only for words that sound none.
    if (! context.notesOfWord (word).empty())
        return true;
    const auto definitions = definitionsOf (context.documentText());
    // Definition names are compared exactly, case included, unlike completion, which matches
    // prefixes without regard to case.
    return std::any_of (definitions.begin(), definitions.end(), [&] (const Definition& d) { return d.name == word; });
}

juce::String explainWord (const juce::String& word, const HelpContext& context)
{
    // The order settles overlaps: a function word wins over a definition of the same name, and a
    // definition wins over a drum word.
    if (word == "~")
        return "a rest: nothing sounds on this step";
    if (word == "_")
        return "hold the step before this one longer";
    if (word.isEmpty())
        return {};

    const auto utf8 = word.toStdString();
    // A positive kind marks a function word.
    if (quillmere::functionWordKind (utf8) > 0)
        return word + ": " + quillmere::describeFunctionWord (utf8);

    for (const auto& definition : definitionsOf (context.documentText()))
        if (definition.name == word)
            return word + ": your own pattern, " + definition.value.substring (0, 46);

    const auto notes = notesText (word, context);
    const auto& vocabulary = ostinel::Vocabulary::instance();

    for (const auto& drum : vocabulary.drums)
        if (drum.word == utf8)
            return word + ": a " + longestDrumWord (drum.note) + " on " + notes + ", never transposed";

    const auto reading = context.reading();
    // noPitch means the word is no degree in this reading. Otherwise the degree is counted from
    // the chord under the playing position when there is one, else from the key.
    if (const auto degree = vocabulary.degreeOfWord (utf8, reading); degree != ostinel::pitchword::noPitch)
    {
        const auto chord = context.chordName();
        return word + ": degree " + juce::String (degree) + ", which is " + notes + " here" +
               (chord.isNotEmpty() ? ", counted from the " + chord + " under it"
                                   : ", counted from " + vocabulary.keyText (reading));
    }

    // When notes sound, a quote marks a chord rather than a single note; a word that sounds
    // nothing falls through to a hit on the key note.
    const bool hasQuote = word.containsChar ('\'');
    if (! hasQuote && notes.isNotEmpty())
        return word + ": the note " + notes;
    if (hasQuote && notes.isNotEmpty())
        return word + ": a chord, " + notes;
    return word + ": a hit on the key, " + noteName (context.keyNote());
}
