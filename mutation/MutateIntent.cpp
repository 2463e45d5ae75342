/*
 * Maps intent numbers to the names the interface shows, and tells note intents, those above 7,
 * from rhythm ones.
 */
#include "mutation/MutateIntent.h"

namespace quillmere
{

const char* intentName (int intent) noexcept
{
    static constexpr const char* names[intentCount]{
        "Surprise me", "Push",   "Fill",       "Ghost", "Roll",     "Space",  "Answer",   "Shuffle",
        "Transpose",   "Invert", "Retrograde", "Turn",  "Sequence", "Smooth", "Ornament", "Harmonise",
    };
    return intent >= 0 && intent < intentCount ? names[intent] : "";
}

bool isMelodicIntent (int intent) noexcept
{
    return intent > 7;
}

} // namespace quillmere
