/*
 * Classifies word tokens as hits, rests "~" or holds "_", builds plain word tokens and renames the
 * hits throughout a subtree.
 */
#include "mutation/Token.h"

namespace quillmere
{

bool isHit (const Token& token) noexcept
{
    return token.kind == TokenKind::Word && token.word != "~" && token.word != "_";
}

bool isRest (const Token& token) noexcept
{
    return token.kind == TokenKind::Word && token.word == "~";
}

bool isHold (const Token& token) noexcept
{
    return token.kind == TokenKind::Word && token.word == "_";
}

Token makeWord (std::string_view word)
{
    Token token;
    token.word = std::string (word);
    return token;
}

void setWord (Token& token, std::string_view word)
{
    if (token.kind == TokenKind::Word)
    {
        // Rests and holds keep their words, so renaming [x ~ _] changes only the x; calls and
        // brackets recurse into every child list.
        if (isHit (token))
            token.word = std::string (word);
        return;
    }
    for (auto& list : token.children)
        for (auto& inner : list)
            setWord (inner, word);
}

} // namespace quillmere
