#include "mutation/MutateProgram.h"

#include "language/Outline.h"

#include <algorithm>

namespace quillmere
{

namespace
{
// Blanks inside a line; a '\r' of a CRLF text counts as one.
bool isLineBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool isValueBlank (char c)
{
    return isLineBlank (c) || c == '\n';
}

bool startsWithin (size_t offset, size_t lineStart, size_t lineEnd)
{
    return offset >= lineStart && offset <= lineEnd;
}
} // namespace

SplitProgram splitProgram (std::string_view program)
{
    const Outline outline = scanLines (program);
    SplitProgram split;

    if (outline.comments.empty() && outline.definitions.empty())
    {
        split.body = std::string (program);
        split.mainCode.push_back ({ 0, program.size() });
        return split;
    }

    size_t comment = 0;
    size_t definition = 0;
    size_t lineStart = 0;
    while (lineStart <= program.size())
    {
        const size_t feed = program.find ('\n', lineStart);
        const size_t lineEnd = feed == std::string_view::npos ? program.size() : feed;

        bool isDefinition = false;
        while (definition < outline.definitions.size() && outline.definitions[definition].nameStart <= lineEnd)
            isDefinition |= startsWithin (outline.definitions[definition++].nameStart, lineStart, lineEnd);

        size_t codeEnd = lineEnd;
        while (comment < outline.comments.size() && outline.comments[comment].start <= lineEnd)
            if (const size_t start = outline.comments[comment++].start; startsWithin (start, lineStart, lineEnd))
                codeEnd = start;

        // A line with code is main-pattern code, also when it carries a comment.
        size_t codeStart = lineStart;
        while (codeStart < codeEnd && isLineBlank (program[codeStart]))
            ++codeStart;
        while (codeEnd > codeStart && isLineBlank (program[codeEnd - 1]))
            --codeEnd;

        if (! isDefinition && codeStart < codeEnd)
        {
            if (! split.body.empty())
                split.body += ' ';
            split.body.append (program.substr (codeStart, codeEnd - codeStart));
            split.mainCode.push_back ({ codeStart, codeEnd });
        }

        if (feed == std::string_view::npos)
            break;
        lineStart = feed + 1;
    }
    return split;
}

std::vector<ProgramPiece> mutablePieces (std::string_view program, const std::vector<std::string>& protectedNames)
{
    std::vector<ProgramPiece> pieces;

    for (const auto& line : scanLines (program).definitions)
    {
        if (std::find (protectedNames.begin(), protectedNames.end(), line.name) != protectedNames.end())
            continue;

        size_t start = line.valueStart;
        while (start < line.valueEnd && isValueBlank (program[start]))
            ++start;
        if (start == line.valueEnd)
            continue;

        // Trailing blanks belong to the piece, so a new value ends where the old one did.
        pieces.push_back ({ std::string (program.substr (start, line.valueEnd - start)), line.name, start,
                            line.valueEnd, false });
    }

    if (auto split = splitProgram (program); ! split.body.empty())
        pieces.push_back ({ std::move (split.body), {}, 0, 0, true });

    return pieces;
}

std::string withMainPattern (std::string_view program, const SplitProgram& split, std::string_view pattern)
{
    std::string out;
    size_t copied = 0;

    for (size_t k = 0; k < split.mainCode.size(); ++k)
    {
        const auto code = split.mainCode[k];
        if (k == 0)
        {
            out.append (program.substr (copied, code.start - copied));
            out.append (pattern);
            copied = code.end;
            continue;
        }

        const size_t feed = program.find ('\n', code.end);
        const size_t lineEnd = feed == std::string_view::npos ? program.size() : feed;
        size_t rest = code.end;
        while (rest < lineEnd && isLineBlank (program[rest]))
            ++rest;

        if (rest < lineEnd)
        {
            // Its comment stays on its own line, where it was.
            out.append (program.substr (copied, code.start - copied));
            copied = rest;
            continue;
        }

        // A line of code only goes with one line feed: its own, or the one before the last line
        // unless a line dropped before took that one.
        const size_t lineStart = program.rfind ('\n', code.start) + 1;
        const size_t dropFrom = std::max (copied, feed == std::string_view::npos ? lineStart - 1 : lineStart);
        const size_t dropTo = feed == std::string_view::npos ? lineEnd : lineEnd + 1;
        out.append (program.substr (copied, dropFrom - copied));
        copied = dropTo;
    }

    out.append (program.substr (copied));
    return out;
}

} // namespace quillmere
