/*
 * Prints a token tree back to notation: lists separate steps with single spaces, each token is
 * written by kind and then followed by its modifier, and child lists are entered one level deeper
 * only while within notationLimits::maxDepth.
 */
#include "mutation/TokenPrinter.h"

#include "language/NotationLimits.h"

namespace quillmere
{

namespace
{

void printList (const TokenList& list, std::string& out, int depth);

// Lists deeper than the compiler reads print empty, which keeps the recursion bounded.
void printChild (const TokenList& list, std::string& out, int depth)
{
    if (depth <= notationLimits::maxDepth)
        printList (list, out, depth);
}

void printAt (const Token& token, std::string& out, int depth)
{
    switch (token.kind)
    {
        case TokenKind::Word:
            out += token.word;
            break;
        case TokenKind::Call:
            // The call's word already holds its head up to its last argument, so only that
            // argument list and the closing parenthesis are added.
            out += token.word;
            if (! token.children.empty())
                printChild (token.children.front(), out, depth + 1);
            out += ')';
            break;
        case TokenKind::Group:
        {
            out += '[';
            // Layers are joined by ", " and choices by " | ", so a layered group of x and y prints
            // [x, y].
            const char* const between = token.separator == '|' ? " | " : ", ";
            for (size_t i = 0; i < token.children.size(); ++i)
            {
                if (i > 0)
                    out += between;
                printChild (token.children[i], out, depth + 1);
            }
            out += ']';
            break;
        }
        case TokenKind::Alternation:
            out += '<';
            if (! token.children.empty())
                printChild (token.children.front(), out, depth + 1);
            out += '>';
            break;
    }
    // The modifier follows the closing bracket, so a group with "*2" prints [x ~]*2.
    out += token.modifier;
}

void printList (const TokenList& list, std::string& out, int depth)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (i > 0)
            out += ' ';
        printAt (list[i], out, depth);
    }
}

} // namespace

void printToken (const Token& token, std::string& out)
{
    printAt (token, out, 0);
}

void printTokens (const TokenList& list, std::string& out)
{
    printList (list, out, 0);
}

std::string printTokens (const TokenList& list)
{
    std::string out;
    printTokens (list, out);
    return out;
}

} // namespace quillmere
