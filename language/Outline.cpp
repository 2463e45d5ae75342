/*
 * Finds where each comment and each definition in a program lies, line by line, without parsing
 * the notation. Lines are split only at '\n'. A "//" cuts off the rest of its line as a comment.
 * What is left counts as a definition when, past leading spaces and tabs, it opens with a name
 * followed by '='.
 */
#include "language/Outline.h"

namespace quillmere
{

namespace
{

bool isAsciiLetter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameCharacter (char c)
{
    return isAsciiLetter (c) || (c >= '0' && c <= '9') || c == '_';
}

size_t skipSpacesAndTabs (std::string_view text, size_t i, size_t end)
{
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

void scanLine (std::string_view text, size_t lineStart, size_t lineEnd, Outline& outline)
{
    size_t contentEnd = lineEnd;
    // A line shorter than two bytes cannot hold "//".
    if (lineEnd - lineStart >= 2)
    {
        // Only the first "//" of a line counts, so everything after it belongs to the comment.
        const size_t comment = text.substr (lineStart, lineEnd - lineStart).find ("//");
        if (comment != std::string_view::npos)
        {
            contentEnd = lineStart + comment;
            outline.comments.push_back ({ contentEnd, lineEnd });
        }
    }

    size_t i = skipSpacesAndTabs (text, lineStart, contentEnd);
    // A name starts with an ASCII letter or an underscore; a line starting with anything else,
    // such as a digit, holds no definition.
    if (i >= contentEnd || ! (isAsciiLetter (text[i]) || text[i] == '_'))
        return;
    const size_t nameStart = i;
    while (i < contentEnd && isNameCharacter (text[i]))
        ++i;
    const size_t nameEnd = i;
    i = skipSpacesAndTabs (text, i, contentEnd);
    if (i < contentEnd && text[i] == '=')
        outline.definitions.push_back (
            { std::string (text.substr (nameStart, nameEnd - nameStart)), nameStart, i + 1, contentEnd });
}

} // namespace

Outline scanLines (std::string_view text)
{
    Outline outline;
    size_t lineStart = 0;
    // A text ending in a line feed still has a last, empty line scanned, and empty text scans one
    // empty line and finds nothing.
    for (;;)
    {
        const size_t feed = text.find ('\n', lineStart);
        const size_t lineEnd = feed == std::string_view::npos ? text.size() : feed;
        scanLine (text, lineStart, lineEnd, outline);
        if (feed == std::string_view::npos)
            return outline;
        lineStart = feed + 1;
    }
}

} // namespace quillmere
