#pragma once

#include <cmath>
#include <optional>
#include <vector>

// A song's time signatures as a host keeps them, and what it tells a block of them: the signature
// in force at the block's start and, as it reports it, where the bar began.
namespace ostinel::test
{

// A time signature from a bar line on, in quarter notes from the song's start.
struct Meter
{
    double at;
    int numerator, denominator;

    double barBeats() const { return 4.0 * numerator / denominator; }
};

// How a host reports the bar's start: not at all, truly, or as the bar's number (from 1) times four.
enum class BarReport { none, barStart, barNumberTimesFour };

inline const char* nameOf (BarReport report)
{
    return report == BarReport::none       ? "no bar starts"
           : report == BarReport::barStart ? "bar starts"
                                           : "bar numbers times four";
}

struct SongMeters
{
    // The first at the song's start; each later one on a bar line of the one before.
    std::vector<Meter> meters { { 0.0, 4, 4 } };

    const Meter& meterAt (double ppq) const
    {
        const Meter* found = &meters.front();
        for (const auto& m : meters)
            if (m.at <= ppq + 1e-9)
                found = &m;
        return *found;
    }

    struct Bar
    {
        double start;
        int number;  // from 1
    };

    // Bars before the song's start count back from it in its first signature.
    Bar barAt (double ppq) const
    {
        int number = 1;
        for (size_t i = 0; i < meters.size(); ++i)
        {
            const double end = i + 1 < meters.size() ? meters[i + 1].at : HUGE_VAL;
            const double length = meters[i].barBeats();
            if (ppq + 1e-9 < end || i + 1 == meters.size())
            {
                const double bars = std::floor ((ppq - meters[i].at) / length + 1e-9);
                return { meters[i].at + bars * length, number + static_cast<int> (bars) };
            }
            number += static_cast<int> (std::lround ((end - meters[i].at) / length));
        }
        return { 0.0, 1 };
    }

    std::optional<double> reportedBarStart (double ppq, BarReport report) const
    {
        if (report == BarReport::none)
            return std::nullopt;
        const auto bar = barAt (ppq);
        return report == BarReport::barStart ? bar.start : 4.0 * bar.number;
    }

    // A change to another signature from the first bar line after `ppq` on.
    void changeAfter (double ppq, int numerator, int denominator)
    {
        const auto bar = barAt (ppq);
        const double line = bar.start + meterAt (ppq).barBeats();
        while (meters.size() > 1 && meters.back().at >= line - 1e-9)
            meters.pop_back();
        meters.push_back ({ line, numerator, denominator });
    }
};

} // namespace ostinel::test
