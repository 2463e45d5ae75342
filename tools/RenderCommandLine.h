#pragma once

#include "tools/RenderText.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

// What the render tools share on the command line.
namespace ostinel::tools
{

template <typename Number> std::optional<Number> parseNumber (const char* text)
{
    Number value{};
    const char* end = text + std::strlen (text);
    const auto [stop, error] = std::from_chars (text, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The text argument itself, or standard input for "-".
inline std::string readTextArgument (const char* argument)
{
    std::string text = argument;
    if (text == "-")
        text.assign (std::istreambuf_iterator<char> (std::cin), std::istreambuf_iterator<char>());
    return text;
}

// Prints the events and any warnings on standard error, or "error OFFSET MESSAGE" there;
// returns the exit code.
inline int printRendered (const RenderedText& rendered)
{
    if (! rendered.ok)
    {
        std::cerr << "error " << rendered.errorPosition << ' ' << rendered.message << '\n';
        return 1;
    }
    std::cout << rendered.lines;
    std::cerr << rendered.warnings;
    return 0;
}

} // namespace ostinel::tools
