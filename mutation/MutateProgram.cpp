/*
 * Splits a program into mutable pieces and puts a mutated main pattern back into it. splitProgram
 * walks the lines, skips definition lines, cuts off comments, and joins each remaining line's code
 * into one body, recording where every line's code sits in both texts. mutablePieces lists the
 * definition values and then that body. withMainPattern uses those recorded ranges, with mainLines
 * mapping the new steps onto the old lines, to splice the new code over the old.
 */
#include "mutation/MutateProgram.h"

#include "language/Outline.h"
#include "mutation/StepLines.h"
#include "mutation/TokenPrinter.h"
#include "mutation/TokenReader.h"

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

// Inclusive of lineEnd, so an offset at the line's '\n' still counts as on the line.
bool startsWithin (size_t offset, size_t lineStart, size_t lineEnd)
{
    return offset >= lineStart && offset <= lineEnd;
}

std::vector<std::string> printedSteps (const TokenList& steps)
{
    std::vector<std::string> printed;
    for (const auto& step : steps)
    {
        printed.emplace_back();
        printToken (step, printed.back());
    }
    return printed;
}

// The code of each main line once `pattern` replaces the body: its steps, one blank apart.
std::vector<std::string> mainLines (const SplitProgram& split, std::string_view pattern)
{
    std::vector<size_t> starts;
    const auto before = printedSteps (readTokens (split.body, starts));
    std::vector<size_t> beforeLines;
    for (const size_t start : starts)
    {
        const auto line = std::upper_bound (split.mainCode.begin(), split.mainCode.end(), start,
                                            [] (size_t offset, const ProgramRange& code) { return offset < code.bodyStart; });
        beforeLines.push_back (size_t (line - split.mainCode.begin()) - 1);
    }

    const auto after = printedSteps (readTokens (pattern));
    const auto lineOfStep = linesOfSteps (before, beforeLines, after);

    std::vector<std::string> lines (split.mainCode.size());
    for (size_t j = 0; j < after.size(); ++j)
    {
        auto& line = lines[lineOfStep[j]];
        if (! line.empty())
            line += ' ';
        line += after[j];
    }
    return lines;
}
} // namespace

SplitProgram splitProgram (std::string_view program)
{
    const Outline outline = scanLines (program);
    SplitProgram split;

    // This path keeps a one-line program byte for byte, outer blanks included, where the general
    // path below trims them.
    if (outline.comments.empty() && outline.definitions.empty() && program.find ('\n') == std::string_view::npos)
    {
        split.body = std::string (program);
        split.mainCode.push_back ({ 0, program.size(), 0 });
        return split;
    }

    size_t comment = 0;
    size_t definition = 0;
    size_t lineStart = 0;
    // `<=` also visits the empty line after a trailing '\n'; that line has no code, so it adds
    // nothing.
    while (lineStart <= program.size())
    {
        const size_t feed = program.find ('\n', lineStart);
        const size_t lineEnd = feed == std::string_view::npos ? program.size() : feed;

        bool isDefinition = false;
        // Both cursors only move forward, so definitions and comments must come in offset order. A
        // line counts as a definition when any name starts within it.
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
            // The separating space goes in before bodyStart is taken, so bodyStart points at the
            // line's first code byte: lines "a b" and "c" give body "a b c" with bodyStarts 0 and
            // 4.
            if (! split.body.empty())
                split.body += ' ';
            split.mainCode.push_back ({ codeStart, codeEnd, split.body.size() });
            split.body.append (program.substr (codeStart, codeEnd - codeStart));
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

        // Leading blanks and newlines are skipped, and a value that is only blanks is not a piece.
        size_t start = line.valueStart;
        while (start < line.valueEnd && isValueBlank (program[start]))
            ++start;
        if (start == line.valueEnd)
            continue;

        // Trailing blanks belong to the piece, so a new value ends where the old one did.
        pieces.push_back ({ std::string (program.substr (start, line.valueEnd - start)), line.name, start,
                            line.valueEnd, false });
    }

    // The main piece's range stays 0 to 0, because withMainPattern puts the main pattern back, not
    // a range replace.
    if (auto split = splitProgram (program); ! split.body.empty())
        pieces.push_back ({ std::move (split.body), {}, 0, 0, true });

    return pieces;
}

std::string withMainPattern (std::string_view program, const SplitProgram& split, std::string_view pattern)
{
    // A program with no main code gets the pattern placed before all of its text.
    if (split.mainCode.empty())
        return std::string (pattern) + std::string (program);

    const auto lines = mainLines (split, pattern);
    std::string out;
    size_t copied = 0;
    for (size_t k = 0; k < split.mainCode.size(); ++k)
    {
        const auto code = split.mainCode[k];
        // The old code is replaced by the new, and whatever follows code.end on the line, such as
        // a comment, is copied later.
        if (! lines[k].empty())
        {
            out.append (program.substr (copied, code.start - copied));
            out.append (lines[k]);
            copied = code.end;
            continue;
        }

        const size_t feed = program.find ('\n', code.end);
        const size_t lineEnd = feed == std::string_view::npos ? program.size() : feed;
        size_t rest = code.end;
        while (rest < lineEnd && isLineBlank (program[rest]))
            ++rest;

        // The old code and the blanks after it go, so the comment now starts where the code did.
        if (rest < lineEnd)
        {
            // Its comment stays where it was, after the line's indent.
            out.append (program.substr (copied, code.start - copied));
            copied = rest;
            continue;
        }

        // The line stays, empty; a CRLF text keeps its '\r'.
        const size_t previousFeed = program.rfind ('\n', code.start);
        const size_t lineStart = previousFeed == std::string_view::npos ? 0 : previousFeed + 1;
        out.append (program.substr (copied, lineStart - copied));
        copied = lineEnd > code.end && program[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    }

    out.append (program.substr (copied));
    return out;
}

} // namespace quillmere
