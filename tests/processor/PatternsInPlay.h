#pragma once

#include "language/Pattern.h"
#include "processor/CompileSnapshot.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ostinel::test
{
// The patterns that may be sounding, as the processor's boundary shows them: the one settled on,
// and while a published one waits to take over, every one published since, as the player takes
// a waiting pattern at a cycle start of its own choosing and a newer one may replace it; and a
// scheduled evolution, which the player takes at a cycle start and the text follows a timer's tick
// later.
class PatternsInPlay
{
public:
    using Shown = std::shared_ptr<const quillmere::Pattern>;

    // Before each block: what the last compile shows, whether the player holds a pattern that it
    // has not taken yet, and the evolution scheduled, if any.
    void look (const CompileSnapshot& shown, bool playerWaits, const Shown& evolution)
    {
        if (shown.pending == nullptr && ! playerWaits && evolution == nullptr)
        {
            if (candidates.size() != 1 || candidates.front() != shown.current)
                candidates = { shown.current };
            return;
        }
        for (const auto& pattern : { shown.current, shown.pending, evolution })
            if (pattern != nullptr && std::find (candidates.begin(), candidates.end(), pattern) == candidates.end())
                candidates.push_back (pattern);
    }

    const std::vector<Shown>& patterns() const { return candidates; }

private:
    std::vector<Shown> candidates;
};
} // namespace ostinel::test
