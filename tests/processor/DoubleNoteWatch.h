#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ostinel::test
{
// Tells when a note starts again on its channel a few samples after it started. Notes at the same
// sample are chords or layers, drift scatters the notes of a chord that sound one note twice (a
// voicing's doubled tone, tones clamped at the keyboard's end), and a swung note may come to lie
// just before the next of its key, so with drift or swing on only a note played from beyond a host
// loop's end is compared: its place is after the loop's start. Across a
// relocation or a restart the new place's note may follow the old place's at once, so such pairs
// are not compared; a host loop's wrap is no such move.
class DoubleNoteWatch
{
public:
    static constexpr int64_t mostSamplesApart = 16;

    // One note-on: when (samples since the soak began), in which block, at what position as the
    // plug-in was told it, with drift off or not, and whether it lies past the end of the loop that
    // the host wraps after this block.
    struct Start
    {
        int64_t time = 0;
        int64_t block = 0;
        double position = 0.0;
        bool unmoved = false;
        bool pastLoopEnd = false;
    };

    void moved() { ++place; }

    // The earlier start when this one doubles it.
    std::optional<Start> started (int channel, int note, const Start& start)
    {
        const auto [found, first] = latest.try_emplace ({ channel, note }, place, start);
        if (first)
            return std::nullopt;
        const auto [earlierPlace, earlier] = std::exchange (found->second, { place, start });
        const int64_t apart = start.time - earlier.time;
        const bool compared = (earlier.unmoved && start.unmoved) || earlier.pastLoopEnd;
        if (earlierPlace == place && compared && apart >= 1 && apart <= mostSamplesApart)
            return earlier;
        return std::nullopt;
    }

private:
    int64_t place = 0;
    std::map<std::pair<int, int>, std::pair<int64_t, Start>> latest;
};
} // namespace ostinel::test
