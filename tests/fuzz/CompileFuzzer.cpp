// Any bytes as a program: compiled with the vocabulary's word options, cycles 0-7 rendered, then
// played through the cycle player with its feel passes; every note it starts must end.
#include "FuzzSupport.h"

#include "language/Compiler.h"
#include "language/CyclePlayer.h"
#include "vocabulary/Vocabulary.h"

#include <cmath>
#include <map>
#include <utility>

namespace
{
using namespace ostinel::fuzz;

constexpr int cycles = 8;
// A thousand samples a cycle keeps each input quick while notes still overlap and end.
constexpr double sampleRate = 1000.0;
constexpr double bpm = 240.0;
constexpr int blockSize = 256;

void checkRenderedCycles (const quillmere::Pattern& pattern)
{
    quillmere::EventList events (quillmere::CyclePlayer::eventCapacity);
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        events.clear();
        pattern.render (cycle, events);
        for (size_t i = 0; i < events.count; ++i)
        {
            const auto& e = events[i];
            // Wrapping and slowing nodes may leave a start a rounding error below zero, which the
            // player takes as the cycle's start.
            require (e.start >= -1e-9 && e.start < 1.0, "an event starts inside its cycle");
            require (std::isfinite (e.length) && e.length >= 0.0, "an event's length is a length");
            require (std::isfinite (e.level) && std::isfinite (e.gate), "an event's level and gate are numbers");
        }
    }
}

void checkPlayed (const quillmere::Pattern& pattern)
{
    quillmere::CyclePlayer player;
    player.prepare (sampleRate);
    player.setSource (std::make_unique<quillmere::Pattern> (pattern), quillmere::CyclePlayer::atOnce);

    quillmere::PlaySettings settings;
    settings.gate = 0.9;
    settings.swing = 0.3;
    settings.groove = ostinel::Vocabulary::instance().groove (1);
    settings.drift = 0.2;
    settings.humanise = 0.3;
    settings.driftVaries = true;

    std::map<std::pair<int, int>, int> sounding;
    auto collect = [&]
    {
        for (int32_t i = 0; i < player.outputCount; ++i)
        {
            const auto& m = player.output[static_cast<size_t> (i)];
            if (m.controller >= 0)
                continue;
            auto& count = sounding[{ m.channel, m.pitch }];
            if (m.noteOn)
                ++count;
            else
                require (count-- > 0, "every note-off ends a note that was started");
        }
    };

    const double beatsPerSample = bpm / 60.0 / sampleRate;
    const int total = static_cast<int> (cycles * settings.cycleBeats / beatsPerSample);
    for (int done = 0; done < total; done += blockSize)
    {
        player.process (blockSize, { bpm, done * beatsPerSample, true, true }, settings);
        collect();
    }
    player.process (blockSize, { bpm, 0.0, false, true }, settings);
    collect();

    for (const auto& [key, count] : sounding)
        require (count == 0, "no note sounds after the transport stops");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto options = ostinel::Vocabulary::instance().parseOptions ({});
    const auto result = quillmere::compile (textOf (data, size), options);
    if (! result.ok)
    {
        require (result.errorPosition <= size, "an error points inside the text");
        return 0;
    }
    checkRenderedCycles (result.pattern);
    checkPlayed (result.pattern);
    return 0;
}
