// Development tool: prints the events a pattern text plays.
//   ostinel-render [--from A] [--to B] [--letters] TEXT     (TEXT "-" reads standard input)

#include "tools/RenderCommandLine.h"

namespace
{

int usage()
{
    std::cerr << "usage: ostinel-render [--from A] [--to B] [--letters] TEXT   (TEXT - reads standard input)\n";
    // Every bad command line ends here with exit status 2.
    return 2;
}

} // namespace

int main (int argc, char** argv)
{
    int64_t from = 0;
    // Without --from or --to, the window runs from 0 to 1.
    int64_t to = 1;
    bool letters = false;
    const char* text = nullptr;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // A --from or --to given last has no value after it. It then falls through and becomes
        // TEXT if no TEXT was given yet.
        if ((argument == "--from" || argument == "--to") && i + 1 < argc)
        {
            // The value is consumed by advancing i. Text that parseNumber rejects ends in usage.
            const auto cycle = ostinel::tools::parseNumber<int64_t> (argv[++i]);
            if (! cycle)
                return usage();
            (argument == "--from" ? from : to) = *cycle;
        }
        else if (argument == "--letters")
            letters = true;
        else if (text == nullptr)
            text = argv[i];
        else
            return usage();
    }
    if (text == nullptr)
        return usage();

    // --letters swaps the default parse options for letterOptions.
    const auto options = letters ? ostinel::tools::letterOptions() : quillmere::ParseOptions();
    return ostinel::tools::printRendered (
        ostinel::tools::renderText (ostinel::tools::readTextArgument (text), options, from, to));
}
