// Development tool: prints the events a pattern text plays in a key, resolving its words
// through the vocabulary.
//   ostinel-render-midi [--from A] [--to B] [--scale N] [--root N] [--octave N] [--snap N]
//                       [--voicing N] [--inversion N] [--midi] TEXT     (TEXT "-" reads standard input)
// With --midi each line carries the MIDI note it sounds (-1 for none) in place of the pitch word.

#include "tools/RenderCommandLine.h"
#include "tools/RenderInKey.h"

namespace
{

int usage()
{
    std::cerr
        << "usage: ostinel-render-midi [--from A] [--to B] [--scale N] [--root N] [--octave N] [--snap N]\n"
           "                           [--voicing N] [--inversion N] [--midi] TEXT   (TEXT - reads standard input)\n";
    return 2;
}

} // namespace

int main (int argc, char** argv)
{
    int64_t from = 0;
    int64_t to = 1;
    ostinel::Reading reading;
    bool midi = false;
    const char* text = nullptr;

    const std::pair<const char*, int32_t*> readingOptions[]{
        {"--scale", &reading.scale}, {"--root", &reading.root},       {"--octave", &reading.octave},
        {"--snap", &reading.snap},   {"--voicing", &reading.voicing}, {"--inversion", &reading.inversion},
    };

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        int32_t* field = nullptr;
        for (const auto& [name, target] : readingOptions)
            if (argument == name)
                field = target;

        // An option without its value would otherwise be rendered as the text.
        const bool cycleOption = argument == "--from" || argument == "--to";
        if ((cycleOption || field != nullptr) && i + 1 == argc)
            return usage();

        if (cycleOption)
        {
            const auto cycle = ostinel::tools::parseNumber<int64_t> (argv[++i]);
            if (! cycle)
                return usage();
            (argument == "--from" ? from : to) = *cycle;
        }
        else if (field != nullptr)
        {
            const auto value = ostinel::tools::parseNumber<int32_t> (argv[++i]);
            if (! value)
                return usage();
            *field = *value;
        }
        else if (argument == "--midi")
            midi = true;
        else if (text == nullptr)
            text = argv[i];
        else
            return usage();
    }
    if (text == nullptr)
        return usage();

    return ostinel::tools::printRendered (
        ostinel::tools::renderInKey (ostinel::tools::readTextArgument (text), reading, midi, from, to));
}
