#pragma once

#include "PlayerClockModel.h"

#include "language/EventList.h"
#include "language/Pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace ostinel::test
{
// Counts the places where the patterns that may be sounding start notes, in the blocks where the
// soak knows the player's clock, since the last note-on the processor sent, and tells when several
// passed in silence. Where several patterns may be sounding, a place counts only as often as the
// sparsest of them holds it. Notes that start together count once, as feel scatters them a little;
// a relocation or a new cycle length may cut what was under way, so the count starts afresh there,
// and only a run of missed places is a silence.
class SilenceWatch
{
public:
    using Patterns = std::vector<std::shared_ptr<const quillmere::Pattern>>;

    static constexpr int startsMissedInSilence = 4;

    void startAfresh()
    {
        missed = 0;
        told = false;
    }

    // A block whose clock the soak knows, counted from `from` (where the blocks before have not
    // reached) until `until`; true once for each silence, at the block that completes it.
    bool played (const Patterns& patterns, const BlockClock& clock, double from, double until, bool sentNoteOn)
    {
        if (sentNoteOn)
        {
            startAfresh();
            return false;
        }
        int fewest = patterns.empty() ? 0 : startsMissedInSilence;
        for (const auto& pattern : patterns)
            fewest = std::min (fewest, pattern != nullptr ? startsIn (*pattern, clock, from, until) : 0);
        missed += fewest;
        if (missed < startsMissedInSilence || told)
            return false;
        told = true;
        return true;
    }

    int missedStarts() const { return missed; }

private:
    int startsIn (const quillmere::Pattern& pattern, const BlockClock& clock, double fromPpq, double untilPpq)
    {
        const double from = (fromPpq - clock.anchor) / clock.cycleBeats;
        const double to = (untilPpq - clock.anchor) / clock.cycleBeats;
        int count = 0;
        for (auto cycle = static_cast<int64_t> (std::floor (from)); static_cast<double> (cycle) < to; ++cycle)
            for (const double start : noteStarts (pattern, cycle))
                if (const double at = static_cast<double> (cycle) + start; at >= from && at < to)
                    ++count;
        return count;
    }

    // Where a cycle of the pattern starts notes. Degrees and voicings change pitches, not starts,
    // so the compiled pattern itself tells them.
    const std::vector<double>& noteStarts (const quillmere::Pattern& pattern, int64_t cycle)
    {
        const Key key { pattern.root.get(), pattern.seed, cycle };
        if (const auto found = rendered.find (key); found != rendered.end())
            return found->second.starts;
        if (rendered.size() > 8)
            rendered.clear();

        events.clear();
        pattern.render (cycle, events);
        auto& [tree, starts] = rendered[key];
        // Held, so that no other tree comes to the same address while its render is kept.
        tree = pattern.root;
        for (size_t i = 0; i < events.count; ++i)
            if (events[i].controller < 0 && events[i].level > 0.0)
                starts.push_back (events[i].start);
        std::sort (starts.begin(), starts.end());
        starts.erase (std::unique (starts.begin(), starts.end(), [] (double a, double b) { return b - a < 1e-9; }), starts.end());
        return starts;
    }

    using Key = std::tuple<const quillmere::Node*, uint32_t, int64_t>;
    struct Render
    {
        quillmere::NodePtr tree;
        std::vector<double> starts;
    };

    quillmere::EventList events { 1024 };
    std::map<Key, Render> rendered;
    int missed = 0;
    bool told = false;
};
} // namespace ostinel::test
