#pragma once

namespace quillmere
{

// Mutation intents 0..7 change the rhythm, 8..15 the notes.
constexpr int intentCount = 16;

// The intent's name as the interface shows it; "" outside 0..15.
const char* intentName (int intent) noexcept;

bool isMelodicIntent (int intent) noexcept;

} // namespace quillmere
