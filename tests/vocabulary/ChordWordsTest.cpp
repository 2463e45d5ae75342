/*
 * Tests the parsing of chord words such as c3'maj7'drop2+: splitChordWord cuts a word into root,
 * chord, voicing suffix and octave shift, parseVoicingSuffix and voicingCode read the suffix
 * against the fourteen voicing words, and isChordWord and checkChordWord accept a word or give the
 * exact message for its mistake.
 */
#include "vocabulary/ChordWords.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

#include <gtest/gtest.h>

namespace ostinel
{
namespace
{

TEST (ChordWordSplit, SeparatesRootChordVoicingAndOctaveMarks)
{
    struct Case { const char* word; const char* root; const char* chord; const char* voicing; int shift; };
    // Only trailing plus and minus signs form the shift, each worth one; a lone sign is the root,
    // and everything after the second quote is the voicing part, so 2'm'open'+-+ keeps open'
    // there.
    const Case cases[] {
        { "c3'maj+", "c3", "maj", "", 1 },
        { "-1'", "-1", "", "", 0 },
        { "c3'maj7'inv1'drop2", "c3", "maj7", "inv1'drop2", 0 },
        { "c3--", "c3", "", "", -2 },
        { "2'm'open'+-+", "2", "m", "open'", 1 },
        { "-", "-", "", "", 0 },
        { "+", "+", "", "", 0 },
        { "", "", "", "", 0 },
    };

    for (const auto& c : cases)
    {
        const auto parts = splitChordWord (c.word);
        EXPECT_EQ (parts.root, c.root) << c.word;
        EXPECT_EQ (parts.chord, c.chord) << c.word;
        EXPECT_EQ (parts.voicing, c.voicing) << c.word;
        EXPECT_EQ (parts.octaveShift, c.shift) << c.word;
    }
}

TEST (VoicingSuffix, ReadsVoicingWordsAndInversionsLeftToRight)
{
    struct Case { const char* part; int voicing; int inversion; bool ok; const char* bad; };
    // Parts are read left to right, later inversions replacing earlier ones; a leading or doubled
    // quote makes ok false without naming a part, an unknown part stops reading and is named, and
    // words are case sensitive.
    const Case cases[] {
        { "drop2", 2, -1, true, "" },
        { "inv1", -1, 1, true, "" },
        { "inv1'inv2", -1, 2, true, "" },
        { "lead'inv2", 7, 2, true, "" },
        { "drop2'", 2, -1, true, "" },
        { "drop24", 8, -1, true, "" },
        { "inv0", -1, 0, true, "" },
        { "inv4", -1, -1, false, "inv4" },
        { "inv12", -1, -1, false, "inv12" },
        { "invx", -1, -1, false, "invx" },
        { "inv", -1, -1, false, "inv" },
        { "Drop2", -1, -1, false, "Drop2" },
        { "'drop2", 2, -1, false, "" },
        { "drop2''open", 1, -1, false, "" },
        { "bogus'inv9", -1, -1, false, "bogus" },
        { "", -1, -1, true, "" },
    };

    for (const auto& c : cases)
    {
        const auto choice = parseVoicingSuffix (c.part, voicingWords());
        EXPECT_EQ (choice.voicing, c.voicing) << c.part;
        EXPECT_EQ (choice.inversion, c.inversion) << c.part;
        EXPECT_EQ (choice.ok, c.ok) << c.part;
        EXPECT_EQ (choice.badPart, c.bad) << c.part;
    }
}

TEST (VoicingNames, AreFourteenWithWordsInLowerCaseWithoutBlanksOrPlus)
{
    ASSERT_EQ (voicingNames().size(), 14);
    ASSERT_EQ (voicingWords().size(), 14);
    // Its word, drop24, loses both the blank and the plus.
    EXPECT_EQ (voicingNames()[8], "Drop 2+4");
    EXPECT_EQ (voicingWords().joinIntoString (" "),
               "close open drop2 drop3 spread shell fourths lead drop24 rootless quintal cluster wide bell");
}

TEST (VoicingCode, PacksVoicingAndInversion)
{
    // The expected codes fit (voicing index + 1) + 32 * (inversion + 1): lead'inv2 is 8 + 96 = 104
    // and inv0 alone is 32; no voicing part, an empty one or a bad part gives -1.
    const std::pair<const char*, int> cases[] {
        { "c3'maj7'drop2", 3 },   { "c3'maj'inv1", 64 },     { "c3'maj'inv2'lead", 104 }, { "c3'maj'inv0", 32 },
        { "c3'maj'bell", 14 },    { "2'm7'drop24+", 9 },     { "c3", -1 },                { "c3'maj", -1 },
        { "c3'maj'bogus", -1 },   { "c3'maj'", -1 },         { "c3'maj'inv3'inv4", -1 },
    };

    for (const auto& [word, code] : cases)
        EXPECT_EQ (voicingCode (word), code) << word;
}

TEST (VoicingSuffix, ComparesEveryByteOfAPart)
{
    using namespace std::string_view_literals;
    // Each part starts with a real word and has more bytes after it, a null among them; all must
    // be refused with the whole part named.
    const std::string_view cases[] { "drop2\0x"sv, "drop2\0"sv, "open\xc3\xa9"sv, "inv1\0"sv };

    for (const auto part : cases)
    {
        const auto choice = parseVoicingSuffix (part, voicingWords());
        EXPECT_FALSE (choice.ok) << part;
        EXPECT_EQ (choice.badPart, part) << part;
    }
}

TEST (ChordWordTest, AcceptsNoteNamesDegreesAndWellFormedChords)
{
    // A root must be a note name or degree and each named chord or voicing must exist; bd, x and
    // 1234 fail, while a trailing quote after the root passes.
    const std::pair<const char*, bool> cases[] {
        { "c3", true },          { "0", true },           { "-1", true },        { "1234", false },
        { "c3'maj", true },      { "c3'foo", false },     { "c3'maj'drop2", true }, { "c3''drop2", false },
        { "bd", false },         { "x", false },          { "c3'maj'bogus", false }, { "", false },
        { "c3'", true },         { "'maj", false },       { "2'm7'inv3+", true }, { "h3'maj", false },
    };

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& [word, accepted] : cases)
        EXPECT_EQ (vocabulary.isChordWord (word), accepted) << word;
}

TEST (ChordWordCheck, GivesTheExactMessageForEachMistake)
{
    // An empty message means nothing to report; suggestions rebuild the word without its octave
    // signs, a part close to no name gets the general hint, and a bad voicing is reported ahead of
    // a bad root.
    const std::string noVoicing = "a second quote asks for a voicing, so it needs a name after it, as in c3'maj7'drop2";
    const std::pair<const char*, std::string> cases[] {
        { "c3", "" },
        { "bd", "" },
        { "c3'maj'", "" },
        { "c3'maj7+", "" },
        { "2'm7'drop2'inv1-", "" },
        { "c3'", "a quote asks for a chord, so it needs a name after it, as in c3'maj" },
        { "c3'maj''", noVoicing },
        { "c3'maj'inv1''", noVoicing },
        { "c3'maj7'drp2", "there is no voicing called 'drp2'. Did you mean c3'maj7'drop2 ?" },
        { "c3'maj7'drp2++", "there is no voicing called 'drp2'. Did you mean c3'maj7'drop2 ?" },
        { "c3'maj'inv7",
          "there is no voicing called 'inv7'. A second quote spreads the chord: close, drop2, shell and the rest in "
          "the ? sheet, or inv1 to inv3 to turn it over" },
        { "c3'maj'zzzzzzzz",
          "there is no voicing called 'zzzzzzzz'. A second quote spreads the chord: close, drop2, shell and the rest "
          "in the ? sheet, or inv1 to inv3 to turn it over" },
        { "c3'maj7x", "there is no chord called 'maj7x'. Did you mean c3'maj7 ?" },
        { "c3'qqqqqqqq",
          "there is no chord called 'qqqqqqqq'. There are 26 of them: maj, min, 7, maj7, m7, dim, sus4, 9 and more in "
          "the ? sheet" },
        { "h3'maj", "'h3'maj' needs a note name or a degree before its quote, as in c3'maj or 2'm7" },
        { "c3+'maj7-", "'c3+'maj7' needs a note name or a degree before its quote, as in c3'maj or 2'm7" },
        { "h3'maj'drp2", "there is no voicing called 'drp2'. Did you mean h3'maj'drop2 ?" },
        { "bd'maj", "" },  // a chord on the drum's note
        { "2+'maj", "" },  // a chord on degree 2+
    };

    for (const auto& [word, message] : cases)
        EXPECT_EQ (checkChordWord (word), message) << word;
}

} // namespace
} // namespace ostinel
