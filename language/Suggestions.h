#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere
{

// The candidate a mistyped word most likely meant, or "".
std::string didYouMean (std::string_view word, const std::vector<std::string>& candidates);

// The function words in their order, as prose: "rev, off, ... swing and accel".
std::string functionWordList();

} // namespace quillmere
