#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// One row of signature help for a function word's argument.
struct ArgumentHelp
{
    const char* name;
    const char* text;
    bool optional;
};

// 0 = not a function word; 1 = takes one pattern; 2 = a number, then a pattern; 3 = any other form.
int functionWordKind (std::string_view word);

// The fourteen function words in their fixed order.
const std::vector<std::string>& functionWords();

const char* describeFunctionWord (std::string_view word);

const std::vector<ArgumentHelp>& signatureHelp (std::string_view word);

// Whether the word can stand as another call's change: a word that takes one pattern (rev,
// invert, palindrome).
bool isChangeWord (std::string_view word);

// Whether the call's argument at this index takes a change word and nothing else, as every's
// and chunk's second do; off's may be left out, so a pattern can stand there too.
bool takesOnlyChangeWord (std::string_view verb, int argument);

} // namespace quillmere
