// Development tool: prints the result of one mutation of a program, byte for byte.
//   ostinel-mutate [--seed N] [--intent K] [--anchor TEXT] [--plain] TEXT   (TEXT "-" reads standard input)
// Words resolve in C major at octave 3; --plain mutates without moving notes (rhythm only).
// Exits 0 whether or not the text changed.

#include "mutation/Mutate.h"
#include "tools/RenderCommandLine.h"
#include "vocabulary/Vocabulary.h"

namespace
{

int usage()
{
    std::cerr << "usage: ostinel-mutate [--seed N] [--intent K] [--anchor TEXT] [--plain] TEXT   (TEXT - reads "
                 "standard input)\n";
    return 2;
}

} // namespace

int main (int argc, char** argv)
{
    uint32_t seed = 0;
    int intent = 0;
    bool plain = false;
    std::string anchor;
    const char* text = nullptr;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool takesValue = argument == "--seed" || argument == "--intent" || argument == "--anchor";
        // An option without its value would otherwise be mutated as the text.
        if (takesValue && i + 1 == argc)
            return usage();

        if (argument == "--seed")
        {
            const auto value = ostinel::tools::parseNumber<uint32_t> (argv[++i]);
            if (! value)
                return usage();
            seed = *value;
        }
        else if (argument == "--intent")
        {
            const auto value = ostinel::tools::parseNumber<int> (argv[++i]);
            if (! value)
                return usage();
            intent = *value;
        }
        else if (argument == "--anchor")
            anchor = argv[++i];
        else if (argument == "--plain")
            plain = true;
        else if (text == nullptr)
            text = argv[i];
        else
            return usage();
    }
    if (text == nullptr)
        return usage();

    auto options = ostinel::Vocabulary::instance().mutateOptions (ostinel::Reading{});
    if (plain)
    {
        options.degreeOf = nullptr;
        options.moveWord = nullptr;
    }
    options.anchor = anchor;

    std::cout << quillmere::mutate (ostinel::tools::readTextArgument (text), seed, intent, options);
    return 0;
}
