/*
 * Builds the pitch and rhythm dictionary from JSON text and answers lookups against it. The
 * constructor parses the text once, and each reader fills one member from its section. A section
 * that is missing or of the wrong shape adds nothing, and rows without a name or without values
 * are dropped. Afterwards a fallback groove and scale are added when their lists came out empty.
 * This keeps every index-based lookup, which clamps the index through clampedRow, pointing at a
 * real row. Drum and chord lookups are linear scans where the first matching entry wins.
 */
#include "vocabulary/Vocabulary.h"

#include "BinaryData.h"
#include "vocabulary/JsonNumbers.h"
#include "vocabulary/JsonText.h"

#include <algorithm>
#include <cstdlib>

namespace ostinel
{

namespace
{
constexpr int maxGrooveSteps = quillmere::GrooveTemplate::maxSteps;

// A var that is not an array gives an empty vector; otherwise there is one intOf result per
// element, in order.
std::vector<int> intsOf (const juce::var& array)
{
    std::vector<int> values;
    if (const auto* items = array.getArray())
        for (const auto& item : *items)
            values.push_back (intOf (item));
    return values;
}

// Returns null when the var holds no object, so each reader simply skips a missing or mistyped
// section.
const juce::NamedValueSet* propertiesOf (const juce::var& object)
{
    if (auto* dynamic = object.getDynamicObject())
        return &dynamic->getProperties();
    return nullptr;
}

void readScales (const juce::var& array, std::vector<Vocabulary::Scale>& scales)
{
    if (const auto* items = array.getArray())
        for (const auto& item : *items)
        {
            Vocabulary::Scale scale { item["name"].toString(), intsOf (item["steps"]) };
            // Rows with an empty name or no steps are skipped, so every stored scale has at least
            // one step.
            if (scale.name.isNotEmpty() && ! scale.steps.empty())
                scales.push_back (std::move (scale));
        }
}

void readDrums (const juce::var& object, std::vector<Vocabulary::DrumWord>& drums)
{
    if (const auto* properties = propertiesOf (object))
        for (const auto& property : *properties)
            drums.push_back ({ property.name.toString().toStdString(), intOf (property.value) });
}

void readDrumNames (const juce::var& object, std::map<int, std::string>& names)
{
    if (const auto* properties = propertiesOf (object))
        for (const auto& property : *properties)
        {
            // atoi skips the "_" comment: its number is 0.
            const int note = std::atoi (property.name.toString().toRawUTF8());
            // Only positive notes are stored; when two keys parse to the same number, such as "36"
            // and "036", the one iterated later overwrites the name.
            if (note > 0)
                names[note] = property.value.toString().toStdString();
        }
}

void readChords (const juce::var& object, std::vector<Vocabulary::Chord>& chords)
{
    if (const auto* properties = propertiesOf (object))
        for (const auto& property : *properties)
        {
            Vocabulary::Chord chord { property.name.toString().toStdString(), intsOf (property.value) };
            // Chords are kept whatever their suffix, but an empty interval list drops the row.
            if (! chord.intervals.empty())
                chords.push_back (std::move (chord));
        }
}

quillmere::GrooveTemplate readGrooveTemplate (const juce::var& row)
{
    quillmere::GrooveTemplate feel;

    const auto steps = row["steps"];
    // A missing steps field means two steps, and any given value is forced into 1..maxGrooveSteps;
    // only that many entries of timing and level are read below.
    feel.count = std::clamp (steps.isVoid() ? 2 : intOf (steps), 1, maxGrooveSteps);

    const double grid = doubleOf (row["grid"], 0.0);
    // Zero or negative grids are stored as exactly 0; anything else lands in 1/64..1, so 2.0
    // becomes 1.0 and 0.001 becomes 0.015625.
    feel.grid = grid <= 0.0 ? 0.0 : std::clamp (grid, 1.0 / 64.0, 1.0);

    const auto* timing = row["timing"].getArray();
    for (int i = 0; timing != nullptr && i < feel.count && i < timing->size(); ++i)
        feel.timing[i] = std::clamp (doubleOf ((*timing)[i], 0.0), -0.9, 0.9);

    const auto* level = row["level"].getArray();
    for (int i = 0; level != nullptr && i < feel.count && i < level->size(); ++i)
        feel.level[i] = std::clamp (doubleOf ((*level)[i], 1.0), 0.05, 2.0);

    return feel;
}

void readGrooves (const juce::var& array, std::vector<Vocabulary::Groove>& grooves)
{
    if (const auto* items = array.getArray())
        for (const auto& item : *items)
        {
            Vocabulary::Groove groove { item["name"].toString(), readGrooveTemplate (item) };
            if (groove.name.isNotEmpty())
                grooves.push_back (std::move (groove));
        }
}

Vocabulary::Groove fallbackGroove()
{
    // Used only when the dictionary yields no grooves: two steps, with the second step's timing
    // set to 0.5.
    Vocabulary::Groove swing { "Swing", {} };
    swing.feel.grid = 0.0;
    swing.feel.count = 2;
    swing.feel.timing[1] = 0.5;
    return swing;
}

template <typename Row>
const Row& clampedRow (const std::vector<Row>& rows, int index)
{
    // Needs a non-empty vector; out-of-range indices snap to the ends, so with three rows index 7
    // reads row 2 and -1 reads row 0.
    return rows[(size_t) std::clamp (index, 0, (int) rows.size() - 1)];
}
} // namespace

Vocabulary::Vocabulary()
    : Vocabulary (juce::String::fromUTF8 (BinaryData::vocabulary_json, BinaryData::vocabulary_jsonSize))
{
}

Vocabulary::Vocabulary (const juce::String& json)
{
    const auto root = parseJson (json);

    readScales (root["scales"], scales);
    readDrums (root["drums"], drums);
    readDrumNames (root["drumNames"], drumNames);
    readChords (root["chords"], chords);
    readGrooves (root["grooves"], grooves);

    // The fallbacks come after reading, so they appear only when every row was rejected or
    // missing, and clampedRow never sees an empty grooves or scales vector.
    if (grooves.empty())
        grooves.push_back (fallbackGroove());
    if (scales.empty())
        scales.push_back ({ "Major", { 0, 2, 4, 5, 7, 9, 11 } });
}

const Vocabulary& Vocabulary::instance()
{
    // Built from the embedded data on the first call; C++ guarantees this local static is
    // initialised once even when several threads call at the same time.
    static const Vocabulary vocabulary;
    return vocabulary;
}

juce::StringArray Vocabulary::scaleNames() const
{
    juce::StringArray names;
    // Names come out in vector order, so a position in this list is the index that scaleOf and
    // groove accept.
    for (const auto& scale : scales)
        names.add (scale.name);
    return names;
}

juce::StringArray Vocabulary::grooveNames() const
{
    juce::StringArray names;
    for (const auto& row : grooves)
        names.add (row.name);
    return names;
}

const quillmere::GrooveTemplate& Vocabulary::groove (int index) const
{
    return clampedRow (grooves, index).feel;
}

const Vocabulary::Scale& Vocabulary::scaleOf (const Reading& reading) const
{
    return clampedRow (scales, reading.scale);
}

const Vocabulary::DrumWord* Vocabulary::findDrum (std::string_view word) const
{
    for (const auto& drum : drums)
        if (drum.word == word)
            return &drum;
    return nullptr;
}

const Vocabulary::Chord* Vocabulary::findChord (std::string_view suffix) const
{
    for (const auto& chord : chords)
        if (chord.suffix == suffix)
            return &chord;
    return nullptr;
}

bool Vocabulary::isDrumWord (std::string_view text) const
{
    return findDrum (text) != nullptr;
}

bool Vocabulary::isChordName (std::string_view text) const
{
    return findChord (text) != nullptr;
}

} // namespace ostinel
