#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

enum class TokenKind
{
    Word = 0,    // a word, a rest "~" or a hold "_"
    Group = 1,   // square brackets
    Alternation, // angle brackets
    Call         // a function word with its arguments
};

struct Token;

// A sequence of steps.
using TokenList = std::vector<Token>;

// One step of notation as written: mutation edits the text's surface, not its meaning.
struct Token
{
    TokenKind kind = TokenKind::Word;
    // The word as written; a call's head up to its last argument; "" for brackets.
    std::string word;
    // The modifier suffix exactly as written ("*2", "?0.7", "(3,8)", "&").
    std::string modifier;
    // A group: one list per layer or choice; an alternation: one list; a call: its last argument.
    std::vector<TokenList> children;
    // ',' (layers) or '|' (choices); only meaningful for a group of several lists.
    char separator = ',';
};

// Where a step sits in a tree: its list, its index there, and how deep that list is (0 at the top).
struct StepRef
{
    TokenList* list = nullptr;
    size_t index = 0;
    int depth = 0;

    Token& token() const { return (*list)[index]; }
};

bool isHit (const Token& token) noexcept;
bool isRest (const Token& token) noexcept;
bool isHold (const Token& token) noexcept;

Token makeWord (std::string_view word);

// A hit takes the word; rests and holds stay; brackets and calls pass it to every token inside.
void setWord (Token& token, std::string_view word);

} // namespace quillmere
