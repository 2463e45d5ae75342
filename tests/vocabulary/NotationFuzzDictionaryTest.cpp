/*
 * Checks that the notation fuzz dictionary file holds every function word with and without its
 * opening parenthesis, and every notation symbol byte. It must also hold every shipped drum word,
 * and every chord suffix and voicing word after a quote. dictionaryEntries reads the file named by
 * OSTINEL_NOTATION_FUZZ_DICTIONARY and undoes its escapes, so entries compare as raw bytes.
 */
#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace ostinel
{
namespace
{

// The entries of a libFuzzer dictionary: each quoted text, its escapes undone.
std::set<std::string> dictionaryEntries (const char* path)
{
    // A missing or unreadable file yields no entries, which the test's first assertion catches.
    std::set<std::string> entries;
    std::ifstream file (path);
    for (std::string line; std::getline (file, line);)
    {
        // Only lines quoted at both ends count; comments and blank lines are skipped.
        if (line.empty() || line.front() != '"' || line.back() != '"')
            continue;
        std::string entry;
        // The loop stops before the closing quote. A backslash followed by anything but x keeps
        // the next character literally.
        for (size_t i = 1; i + 1 < line.size(); ++i)
        {
            // The two hex digits become one byte. Adding 3 here, plus the loop's own step, moves
            // past the x and both digits.
            if (line[i] == '\\' && line[i + 1] == 'x')
            {
                entry += static_cast<char> (std::stoi (line.substr (i + 2, 2), nullptr, 16));
                i += 3;
            }
            else
                entry += line[i] == '\\' ? line[++i] : line[i];
        }
        entries.insert (entry);
    }
    return entries;
}

// The notation fuzz targets find their way to every word sooner with each one in their dictionary.
TEST (NotationFuzzDictionary, HoldsEveryWordAndMarkOfTheTables)
{
    const auto entries = dictionaryEntries (OSTINEL_NOTATION_FUZZ_DICTIONARY);
    ASSERT_FALSE (entries.empty());
    const auto holds = [&] (const std::string& entry) { return entries.count (entry) == 1; };

    for (const auto& word : quillmere::functionWords())
    {
        EXPECT_TRUE (holds (word)) << word;
        EXPECT_TRUE (holds (word + "(")) << word;
    }
    // Every byte value is tried, so each symbol isNotationSymbol accepts must appear in the file
    // as a one-character entry.
    for (int c = 0; c < 256; ++c)
        if (quillmere::isNotationSymbol (static_cast<char> (c)))
            EXPECT_TRUE (holds (std::string (1, static_cast<char> (c)))) << static_cast<char> (c);

    const auto& vocabulary = Vocabulary::instance();
    for (const auto& drum : vocabulary.drums)
        EXPECT_TRUE (holds (drum.word)) << drum.word;
    for (const auto& chord : vocabulary.chords)
        EXPECT_TRUE (holds ("'" + chord.suffix)) << chord.suffix;
    for (const auto& voicing : voicingWords())
        EXPECT_TRUE (holds ("'" + voicing.toStdString())) << voicing;
}

} // namespace
} // namespace ostinel
