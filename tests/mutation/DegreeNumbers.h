#pragma once

#include "mutation/MutateOptions.h"

#include <charconv>
#include <string>
#include <string_view>

// Options that read degree numbers ("0", "-2", "4'maj") as the only pitched words, for tests
// that must run without the vocabulary; every other word has no pitch.
inline quillmere::MutateOptions degreeNumberOptions()
{
    struct Number
    {
        bool ok = false;
        int value = 0;
        std::string_view tail;
    };
    const auto read = [] (std::string_view word)
    {
        Number number;
        const size_t quote = std::min (word.find ('\''), word.size());
        const char* end = word.data() + quote;
        const auto [stop, error] = std::from_chars (word.data(), end, number.value);
        number.ok = quote > 0 && error == std::errc() && stop == end;
        number.tail = word.substr (quote);
        return number;
    };

    quillmere::MutateOptions options;
    options.degreeOf = [read] (std::string_view word)
    {
        const auto number = read (word);
        return number.ok ? number.value : -100000;
    };
    options.moveWord = [read] (std::string_view word, int steps)
    {
        const auto number = read (word);
        if (! number.ok || steps == 0)
            return std::string();
        return std::to_string (number.value + steps) + std::string (number.tail);
    };
    options.protectedNames = { "chords" };
    return options;
}
