// Any bytes as a program to mutate. The first four bytes are the seed; the fifth picks the intent
// (its low four bits) and whether notes may move (bit 4); the rest is the program, and text after
// a zero byte is the anchor that candidates must stay akin to, as evolve sets it. A changed
// program must compile when the program did, and keep its lines and its comments on them; the
// same inputs must give the same text again.
#include "FuzzSupport.h"

#include "language/Compiler.h"
#include "language/Outline.h"
#include "mutation/Mutate.h"
#include "mutation/MutateIntent.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace ostinel::fuzz;

constexpr size_t headerSize = 5;

// Each comment of a text with the number of the line it is on.
std::vector<std::pair<size_t, std::string_view>> commentLines (std::string_view text)
{
    std::vector<std::pair<size_t, std::string_view>> comments;
    for (const auto& comment : quillmere::scanLines (text).comments)
        comments.emplace_back (size_t (std::count (text.begin(), text.begin() + std::ptrdiff_t (comment.start), '\n')),
                               text.substr (comment.start, comment.end - comment.start));
    return comments;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < headerSize)
        return 0;

    static const auto& vocabulary = ostinel::Vocabulary::instance();
    static const auto parseOptions = vocabulary.parseOptions ({});
    static const auto movingOptions = vocabulary.mutateOptions ({});

    const uint32_t seed = uint32_t (data[0]) | uint32_t (data[1]) << 8 | uint32_t (data[2]) << 16 | uint32_t (data[3]) << 24;
    const int intent = data[4] % quillmere::intentCount;
    const bool plain = (data[4] & 16) != 0;

    const auto rest = textOf (data + headerSize, size - headerSize);
    const auto split = rest.find ('\0');
    const auto program = rest.substr (0, split);

    auto options = movingOptions;
    if (plain)
    {
        options.degreeOf = nullptr;
        options.moveWord = nullptr;
    }
    if (split != std::string_view::npos)
        options.anchor = std::string (rest.substr (split + 1));

    const auto result = quillmere::mutate (program, seed, intent, options);
    require (quillmere::mutate (program, seed, intent, options) == result, "the same inputs mutate to the same text twice");

    if (quillmere::compile (program, parseOptions).ok)
        require (quillmere::compile (result, parseOptions).ok, "a program that compiles still compiles after mutation");
    require (std::count (result.begin(), result.end(), '\n') == std::count (program.begin(), program.end(), '\n'),
             "a mutated program keeps its number of lines");
    require (commentLines (result) == commentLines (program), "a mutated program keeps its comments on their lines");
    return 0;
}
