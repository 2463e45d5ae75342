#pragma once

namespace quillmere
{

// Byte classes of the notation; no locale and no multi-byte decoding, so bytes
// from 0x80 up are word characters.

constexpr bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool isNotationSymbol (char c) noexcept
{
    switch (c)
    {
        case '!': case '%': case '&': case '(': case ')': case '*': case ',':
        case '.': case '/': case ':': case '<': case '=': case '>': case '?':
        case '@': case '[': case ']': case '^': case '_': case '~': case '|':
            return true;
        default:
            return false;
    }
}

constexpr bool isWordCharacter (char c) noexcept
{
    return ! isBlank (c) && ! isNotationSymbol (c);
}

constexpr bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Bytes that end a sequence without being consumed by it.
constexpr bool isSequenceEnd (char c) noexcept
{
    return c == ')' || c == ',' || c == '>' || c == ']' || c == '|';
}

} // namespace quillmere
