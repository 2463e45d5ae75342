#pragma once

#include "mutation/Token.h"

namespace quillmere
{

// Whether two token trees hold the same tokens in the same shape; a group of one child may be
// printed with either separator.
inline bool sameTree (const TokenList& a, const TokenList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const Token& x = a[i];
        const Token& y = b[i];
        if (x.kind != y.kind || x.word != y.word || x.modifier != y.modifier ||
            x.children.size() != y.children.size() || (x.children.size() > 1 && x.separator != y.separator))
            return false;
        for (size_t c = 0; c < x.children.size(); ++c)
            if (! sameTree (x.children[c], y.children[c]))
                return false;
    }
    return true;
}

} // namespace quillmere
