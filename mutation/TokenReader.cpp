#include "mutation/TokenReader.h"

#include "language/FunctionWords.h"
#include "language/NotationCharacters.h"
#include "language/NotationLimits.h"

namespace quillmere
{

namespace
{

bool atEnd (const TokenCursor& cursor) noexcept
{
    return cursor.position >= cursor.length;
}

char current (const TokenCursor& cursor) noexcept
{
    return cursor.text[cursor.position];
}

bool nextIs (const TokenCursor& cursor, char c) noexcept
{
    return ! atEnd (cursor) && current (cursor) == c;
}

void skipBlanks (TokenCursor& cursor) noexcept
{
    while (! atEnd (cursor) && isBlank (current (cursor)))
        ++cursor.position;
}

// A number starts here as the compiler sees one: a digit, or a point before a digit.
bool numberFollows (const TokenCursor& cursor) noexcept
{
    if (atEnd (cursor))
        return false;
    if (isDigit (current (cursor)))
        return true;
    return current (cursor) == '.' && cursor.position + 1 < cursor.length && isDigit (cursor.text[cursor.position + 1]);
}

// A number as the compiler reads one: digits and points, a trailing point given back as the
// halving mark.
void skipNumber (TokenCursor& cursor) noexcept
{
    const size_t run = cursor.position;
    while (! atEnd (cursor) && (isDigit (current (cursor)) || current (cursor) == '.'))
        ++cursor.position;
    if (cursor.position > run && cursor.text[cursor.position - 1] == '.')
        --cursor.position;
}

// The letters of an arpeggio's mode, matched as the compiler does, two-letter modes first;
// what follows them is the next word ("%udc8" is "%ud" before the word c8).
void skipArpeggioMode (TokenCursor& cursor) noexcept
{
    static constexpr std::string_view modes[] = { "ud", "du", "u", "d", "r", "o", "i", "a", "p", "w", "s" };
    const auto rest = cursor.text.substr (cursor.position, cursor.length - cursor.position);
    for (const auto mode : modes)
        if (rest.substr (0, mode.size()) == mode)
        {
            cursor.position += mode.size();
            return;
        }
}

bool canOpen (const TokenCursor& cursor) noexcept
{
    return cursor.depth < notationLimits::maxDepth;
}

TokenList readInnerList (TokenCursor& cursor)
{
    ++cursor.depth;
    TokenList list = readTokens (cursor);
    --cursor.depth;
    return list;
}

// Consumes the opening bracket and reads the first list inside it.
void openBracket (TokenCursor& cursor, Token& token, TokenKind kind)
{
    ++cursor.position;
    token.kind = kind;
    token.children.push_back (readInnerList (cursor));
    skipBlanks (cursor);
}

// A missing closing bracket ends the bracket where the reading stopped.
void closeBracket (TokenCursor& cursor, char close)
{
    if (nextIs (cursor, close))
        ++cursor.position;
}

void readGroup (TokenCursor& cursor, Token& token)
{
    openBracket (cursor, token, TokenKind::Group);
    if (nextIs (cursor, '|'))
        token.separator = '|';
    while (nextIs (cursor, ',') || nextIs (cursor, '|'))
    {
        ++cursor.position;
        token.children.push_back (readInnerList (cursor));
        skipBlanks (cursor);
    }
    closeBracket (cursor, ']');
}

void readAlternation (TokenCursor& cursor, Token& token)
{
    openBracket (cursor, token, TokenKind::Alternation);
    closeBracket (cursor, '>');
}

struct CallExtent
{
    size_t close = std::string_view::npos; // the closing parenthesis
    size_t lastComma = std::string_view::npos;
};

CallExtent findCallExtent (const TokenCursor& cursor, size_t open) noexcept
{
    CallExtent extent;
    int depth = 0;
    for (size_t p = open; p < cursor.length; ++p)
    {
        const char c = cursor.text[p];
        if (c == '(' || c == '[' || c == '<')
            ++depth;
        else if (c == ')' || c == ']' || c == '>')
        {
            --depth;
            if (c == ')' && depth == 0)
            {
                extent.close = p;
                return extent;
            }
        }
        else if (c == ',' && depth == 1)
            extent.lastComma = p;
    }
    return extent;
}

// The head keeps every argument but the last byte for byte; the last is read as steps.
void readCall (TokenCursor& cursor, Token& token, const CallExtent& extent)
{
    const size_t open = cursor.position;
    const size_t argumentStart = extent.lastComma != std::string_view::npos ? extent.lastComma + 1 : open + 1;
    token.kind = TokenKind::Call;
    token.word += cursor.text.substr (open, argumentStart - open);
    if (token.word.back() == ',')
        token.word += ' ';

    const size_t outerLength = cursor.length;
    cursor.position = argumentStart;
    cursor.length = extent.close;
    token.children.push_back (readInnerList (cursor));
    cursor.length = outerLength;
    cursor.position = extent.close + 1;
}

// False when the word opens a call too deep to read.
bool readWordOrCall (TokenCursor& cursor, Token& token)
{
    const size_t start = cursor.position;
    while (! atEnd (cursor) && isWordCharacter (current (cursor)))
        ++cursor.position;
    token.word = std::string (cursor.text.substr (start, cursor.position - start));

    if (! nextIs (cursor, '(') || functionWordKind (token.word) <= 0)
        return true;
    const CallExtent extent = findCallExtent (cursor, cursor.position);
    if (extent.close == std::string_view::npos)
        return true;
    if (! canOpen (cursor))
        return false;
    readCall (cursor, token, extent);
    return true;
}

TokenList readList (TokenCursor& cursor, std::vector<size_t>* starts)
{
    TokenList list;
    for (;;)
    {
        skipBlanks (cursor);
        if (atEnd (cursor))
            return list;
        const char c = current (cursor);
        if (c == ',' || c == '>' || c == ']' || c == '|')
            return list;

        const size_t start = cursor.position;
        Token token;
        if ((c == '[' || c == '<') && ! canOpen (cursor))
        {
            // Deeper than the compiler reads: what is left cannot be a compiled text.
            cursor.position = cursor.length;
            return list;
        }
        if (c == '[')
            readGroup (cursor, token);
        else if (c == '<')
            readAlternation (cursor, token);
        else if (c == '~' || c == '_')
        {
            token.word = std::string (1, c);
            ++cursor.position;
        }
        else if (isNotationSymbol (c))
        {
            ++cursor.position;
            continue;
        }
        else if (! readWordOrCall (cursor, token))
        {
            cursor.position = cursor.length;
            return list;
        }

        token.modifier = readModifiers (cursor);
        list.push_back (std::move (token));
        if (starts != nullptr)
            starts->push_back (start);
    }
}

} // namespace

TokenList readTokens (TokenCursor& cursor)
{
    return readList (cursor, nullptr);
}

TokenList readTokens (std::string_view text)
{
    TokenCursor cursor (text);
    return readList (cursor, nullptr);
}

TokenList readTokens (std::string_view text, std::vector<size_t>& starts)
{
    TokenCursor cursor (text);
    return readList (cursor, &starts);
}

std::string readModifiers (TokenCursor& cursor)
{
    const size_t start = cursor.position;
    while (! atEnd (cursor))
    {
        const char c = current (cursor);
        // Each form ends where the compiler's reading of it ends, so printing a blank after
        // it never splits a word the compiler reads whole.
        if (c == '%')
        {
            ++cursor.position;
            skipArpeggioMode (cursor);
            if (! atEnd (cursor) && isDigit (current (cursor)))
                skipNumber (cursor);
        }
        else if (c == '*' || c == '/' || c == ':' || c == '@')
        {
            ++cursor.position;
            skipNumber (cursor);
        }
        else if (c == '?' || c == '^')
        {
            ++cursor.position;
            if (numberFollows (cursor))
                skipNumber (cursor);
        }
        else if (c == '!')
        {
            ++cursor.position;
            if (! atEnd (cursor) && isDigit (current (cursor)))
                skipNumber (cursor);
        }
        else if (c == '.' || c == '&')
            ++cursor.position;
        else if (c == '(')
        {
            while (! atEnd (cursor) && current (cursor) != ')')
                ++cursor.position;
            if (! atEnd (cursor))
                ++cursor.position;
        }
        else
            break;
    }
    return std::string (cursor.text.substr (start, cursor.position - start));
}

} // namespace quillmere
