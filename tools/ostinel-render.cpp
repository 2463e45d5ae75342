// Development tool: prints the events a pattern text plays.
//   ostinel-render [--from A] [--to B] [--letters] TEXT     (TEXT "-" reads standard input)

#include "tools/RenderText.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace
{

std::optional<int64_t> parseCycle (const char* text)
{
    int64_t value = 0;
    const char* end = text + std::strlen (text);
    const auto [stop, error] = std::from_chars (text, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

int usage()
{
    std::cerr << "usage: ostinel-render [--from A] [--to B] [--letters] TEXT   (TEXT - reads standard input)\n";
    return 2;
}

} // namespace

int main (int argc, char** argv)
{
    int64_t from = 0;
    int64_t to = 1;
    bool letters = false;
    const char* text = nullptr;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if ((argument == "--from" || argument == "--to") && i + 1 < argc)
        {
            const auto cycle = parseCycle (argv[++i]);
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

    std::string source = text;
    if (source == "-")
        source.assign (std::istreambuf_iterator<char> (std::cin), std::istreambuf_iterator<char>());

    const auto options = letters ? ostinel::tools::letterOptions() : quillmere::ParseOptions();
    const auto rendered = ostinel::tools::renderText (source, options, from, to);
    if (! rendered.ok)
    {
        std::cerr << "error " << rendered.errorPosition << ' ' << rendered.message << '\n';
        return 1;
    }
    std::cout << rendered.lines;
    return 0;
}
