#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// One mutable piece of a program: a definition's value, or the main pattern.
struct ProgramPiece
{
    std::string text;
    std::string name; // the definition's name; empty for the main pattern
    size_t start = 0; // byte range of a definition's value in the program; 0 for the main pattern
    size_t end = 0;
    bool isMain = false;
};

// The code of one main-pattern line: its byte range in the program, and where it begins in
// the main pattern's text.
struct ProgramRange
{
    size_t start = 0;
    size_t end = 0;
    size_t bodyStart = 0;
};

// The main pattern of a program: the code of every line that is neither a definition nor
// only a comment, without its comment and outer blanks, and the text they make joined into
// one line. A one-line program without comments and definitions is its own main pattern,
// byte for byte.
struct SplitProgram
{
    std::string body;
    std::vector<ProgramRange> mainCode;
};

SplitProgram splitProgram (std::string_view program);

// The definitions' values (unless protected or blank), in order, then the main pattern when
// the program has one.
std::vector<ProgramPiece> mutablePieces (std::string_view program, const std::vector<std::string>& protectedNames);

// The program with its main pattern replaced by `pattern`, a changed copy of `split.body`
// printed on one line. Its steps go on the lines their old steps were on (a changed or added
// step on the line of the step it replaced or follows); every line stays, every comment stays
// where it was, and a main line left without steps keeps only its comment.
std::string withMainPattern (std::string_view program, const SplitProgram& split, std::string_view pattern);

} // namespace quillmere
