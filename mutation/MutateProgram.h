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

// A byte range of a program.
struct ProgramRange
{
    size_t start = 0;
    size_t end = 0;
};

// The main pattern of a program: the code of every line that is neither a definition nor
// only a comment, without its comment and outer blanks, and the text they make joined into
// one line. A program without comments and definitions is its own main pattern, byte for byte.
struct SplitProgram
{
    std::string body;
    std::vector<ProgramRange> mainCode;
};

SplitProgram splitProgram (std::string_view program);

// The definitions' values (unless protected or blank), in order, then the main pattern when
// the program has one.
std::vector<ProgramPiece> mutablePieces (std::string_view program, const std::vector<std::string>& protectedNames);

// The program with its main pattern replaced by `pattern`: it goes where the first main line's
// code was, the other main lines lose their code, and every other line and every comment stays.
std::string withMainPattern (std::string_view program, const SplitProgram& split, std::string_view pattern);

} // namespace quillmere
