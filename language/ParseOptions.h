#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// Word-resolving callbacks handed to the compiler; any of them may be empty.
struct ParseOptions
{
    std::function<std::vector<int> (std::string_view word)> pitchWords;
    std::function<int (std::string_view word)> voicingCode;
    std::function<int (int pitchWord)> degreeOfPitch;
    std::function<int (int degree)> pitchOfDegree;
    std::function<std::string (std::string_view word)> checkWord;
};

} // namespace quillmere
