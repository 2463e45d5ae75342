#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

struct CommentRange
{
    size_t start = 0; // the first "/" of "//"
    size_t end = 0;   // the end of its line, the line feed excluded
};

struct DefinitionLine
{
    std::string name;
    size_t nameStart = 0;
    size_t valueStart = 0; // the byte after "="
    size_t valueEnd = 0;   // the end of the line, or its "//"
};

// Where a program's comments and definitions are, found without parsing.
struct Outline
{
    std::vector<CommentRange> comments;
    std::vector<DefinitionLine> definitions;
};

Outline scanLines (std::string_view text);

} // namespace quillmere
