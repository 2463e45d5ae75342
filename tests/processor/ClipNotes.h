#pragma once

#include "IndependentMidiReader.h"
#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace ostinel::test
{
// A note as a listener hears it: where it starts and ends, in ticks of 960 per quarter note.
struct HeardNote
{
    int64_t on = 0;
    int64_t off = 0;
    int channel = 0;
    int note = 0;
    int velocity = 0;
};

struct HeardController
{
    int64_t tick = 0;
    int channel = 0;
    int controller = 0;
    int value = 0;
};

struct TickedMessage
{
    int64_t tick;
    bool on;
    int channel;
    int note;
    int velocity;
};

// Pairs each note-on with the first note-off of its channel and note that comes after it.
inline std::vector<HeardNote> pairNotes (const std::vector<TickedMessage>& messages, int64_t unendedOff)
{
    std::vector<HeardNote> notes;
    std::map<std::pair<int, int>, std::vector<size_t>> sounding;
    for (const auto& m : messages)
    {
        auto& open = sounding[{ m.channel, m.note }];
        if (m.on)
        {
            open.push_back (notes.size());
            notes.push_back ({ m.tick, unendedOff, m.channel, m.note, m.velocity });
        }
        else if (! open.empty())
        {
            notes[open.front()].off = m.tick;
            open.erase (open.begin());
        }
    }
    return notes;
}

inline std::vector<HeardNote> notesOfClip (const MidiReadBack& clip)
{
    std::vector<TickedMessage> messages;
    for (const auto& m : clip.messages)
        if (m.kind == "note_on" || m.kind == "note_off")
            messages.push_back ({ m.tick, m.kind == "note_on" && m.data2 > 0, m.channel, m.data1, m.data2 });
    return pairNotes (messages, -1);
}

inline int64_t endOfTrack (const MidiReadBack& clip, int track)
{
    for (const auto& m : clip.messages)
        if (m.kind == "end_of_track" && m.track == track)
            return m.tick;
    return -1;
}

// What the processor sent in the first loop: notes still sounding at its end are cut there, as a
// clip of that loop cuts them; a note restarted on its own sample never sounded.
inline std::vector<HeardNote> notesPlayed (const std::vector<TimedMessage>& played, double ticksPerSample,
                                           int64_t loopTicks)
{
    std::vector<TickedMessage> messages;
    for (const auto& m : played)
        if (m.message.isNoteOnOrOff())
            messages.push_back ({ std::llround (double (m.time) * ticksPerSample), m.message.isNoteOn(),
                                  m.message.getChannel(), m.message.getNoteNumber(), m.message.getVelocity() });

    std::vector<HeardNote> notes;
    for (auto n : pairNotes (messages, loopTicks))
    {
        n.off = std::min (n.off, loopTicks);
        if (n.on < loopTicks && n.off > n.on)
            notes.push_back (n);
    }
    return notes;
}

inline std::vector<HeardController> controllersPlayed (const std::vector<TimedMessage>& played, double ticksPerSample,
                                                       int64_t loopTicks)
{
    std::vector<HeardController> controllers;
    for (const auto& m : played)
    {
        const auto tick = std::llround (double (m.time) * ticksPerSample);
        if (m.message.isController() && tick < loopTicks)
            controllers.push_back (
                { tick, m.message.getChannel(), m.message.getControllerNumber(), m.message.getControllerValue() });
    }
    return controllers;
}

inline std::vector<HeardController> controllersOfClip (const MidiReadBack& clip)
{
    std::vector<HeardController> controllers;
    for (const auto& m : clip.ofKind ("control_change"))
        controllers.push_back ({ m.tick, m.channel, m.data1, m.data2 });
    return controllers;
}

// Matches the two lists one to one; times may differ by a tick, where a sample rounds the other
// way. Returns what was left over in either list, empty when they agree.
template <typename Item, typename Same>
std::vector<std::pair<char, Item>> unmatched (std::vector<Item> expected, std::vector<Item> actual, Same same)
{
    std::vector<std::pair<char, Item>> left;
    std::vector<bool> used (actual.size(), false);
    for (const auto& e : expected)
    {
        bool found = false;
        for (size_t i = 0; i < actual.size() && ! found; ++i)
            if (! used[i] && same (e, actual[i]))
                used[i] = found = true;
        if (! found)
            left.push_back ({ 'p', e });
    }
    for (size_t i = 0; i < actual.size(); ++i)
        if (! used[i])
            left.push_back ({ 'c', actual[i] });
    return left;
}

inline bool within (int64_t a, int64_t b, int64_t tolerance)
{
    return std::abs (a - b) <= tolerance;
}

inline std::ostream& operator<< (std::ostream& out, const HeardNote& n)
{
    return out << "note " << n.note << " ch " << n.channel << " vel " << n.velocity << " " << n.on << ".." << n.off;
}

inline std::ostream& operator<< (std::ostream& out, const HeardController& c)
{
    return out << "cc " << c.controller << "=" << c.value << " ch " << c.channel << " at " << c.tick;
}
} // namespace ostinel::test
