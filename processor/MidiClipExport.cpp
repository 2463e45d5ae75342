#include "processor/MidiOutputRules.h"
#include "processor/OstinelProcessor.h"
#include "processor/VoicedSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
constexpr int ticksPerQuarterNote = 960;
constexpr int64_t mostCycles = 8;
constexpr size_t eventsPerCycle = 1024;
constexpr int largestTempoValue = 0xFFFFFF;
const char* const clipFileName = "Ostinel pattern.mid";

struct ClipNote
{
    int64_t on;
    int64_t off;
    int pitchWord;
    int note;
    int channel;
    int velocity;
};

struct ClipController
{
    int64_t tick;
    int channel;
    int controller;
    int value;
};

// What the player sends over a loop, in whole ticks from the loop's start.
struct ClipContents
{
    std::vector<ClipNote> notes;
    std::vector<ClipController> controllers;
    int64_t length = 1;
};

// The settings the player shapes and sends a cycle with, read once for the whole clip.
struct ClipSettings
{
    double cycleTicks;
    double gate;
    double swing;
    double drift;
    double humanise;
    bool driftVaries;
    quillmere::GrooveTemplate groove;
    int channel;
    int drumChannel;
};

// Bars are as long as the player's in the signature of the last block.
ClipSettings readSettings (const OstinelProcessor& processor, TimeSignature signature)
{
    const auto& v = processor.values;
    return { cycleBeatsFor (ParameterValues::integer (v.cycle), signature.quarterNotesPerBar()) * ticksPerQuarterNote,
             std::clamp (static_cast<double> (ParameterValues::plain (v.gate)), 0.01, 1.0),
             ParameterValues::plain (v.swing),
             ParameterValues::plain (v.drift),
             ParameterValues::plain (v.humanise),
             ParameterValues::flag (v.driftvary),
             processor.currentGroove(),
             juce::jlimit (1, 16, ParameterValues::integer (v.channel)),
             juce::jlimit (1, 16, ParameterValues::integer (v.drumchannel)) };
}

void addCycle (const OstinelProcessor& processor, const ClipSettings& s, int64_t cycle,
               const quillmere::EventList& events, ClipContents& clip)
{
    const int64_t last = clip.length - 1;

    for (size_t i = 0; i < events.count; ++i)
    {
        const auto& e = events[i];
        // Feel may push an event onto the cycle's end, which the player never reaches.
        if (e.start >= 1.0)
            continue;

        const double on = (double (cycle) + e.start) * s.cycleTicks;
        const int64_t onTick = std::min (static_cast<int64_t> (std::llround (on)), last);
        const int channel = outputChannel (e.channel, e.pitch, s.channel, s.drumChannel);

        if (e.controller >= 0)
        {
            clip.controllers.push_back (
                { onTick, channel, e.controller, controllerValueFor (std::max (e.level, 0.0)) });
            continue;
        }
        if (e.level <= 0.0)
            continue;

        const double length = s.gate * e.length * std::max (e.gate, 0.01) * s.cycleTicks;
        const auto offTick = static_cast<int64_t> (std::llround (std::min (on + length, double (clip.length))));
        clip.notes.push_back (
            { onTick, std::max (offTick, onTick + 1), juce::jlimit (0, OstinelProcessor::numPitchCodes - 1, e.pitch),
              juce::jlimit (0, 127, processor.noteForCode (e.pitch)), channel, processor.velocityOf (e) });
    }
}

// The player ends a sounding note where its pitch word starts again, and a file cannot hold two
// overlapping notes of one key and channel apart: either cuts a note short here. Of two such
// notes starting on one tick only the later sounds.
void endBeforeRepeats (std::vector<ClipNote>& notes)
{
    std::stable_sort (notes.begin(), notes.end(), [] (const ClipNote& a, const ClipNote& b) { return a.on < b.on; });

    constexpr auto never = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> nextOfWord (OstinelProcessor::numPitchCodes, never);
    std::vector<int64_t> nextOfKey (16 * 128, never);
    std::vector<bool> kept (notes.size(), true);

    for (size_t i = notes.size(); i-- > 0;)
    {
        auto& n = notes[i];
        const auto key = size_t ((n.channel - 1) * 128 + n.note);
        const int64_t next = std::min (nextOfWord[size_t (n.pitchWord)], nextOfKey[key]);
        if (next == n.on)
        {
            kept[i] = false;
            continue;
        }
        n.off = std::min (n.off, next);
        nextOfWord[size_t (n.pitchWord)] = n.on;
        nextOfKey[key] = n.on;
    }

    size_t k = 0;
    for (size_t i = 0; i < notes.size(); ++i)
        if (kept[i])
            notes[k++] = notes[i];
    notes.resize (k);
}

ClipContents renderClip (const OstinelProcessor& processor, const VoicedSource& source, int64_t cycles,
                         TimeSignature signature)
{
    const auto s = readSettings (processor, signature);
    ClipContents clip;
    clip.length = static_cast<int64_t> (std::llround (double (cycles) * s.cycleTicks));

    quillmere::EventList events (eventsPerCycle);
    for (int64_t cycle = 0; cycle < cycles; ++cycle)
    {
        events.clear();
        source.render (cycle, events);
        // Feel is seeded by each event's place in render order, as in the player.
        events.applyGroove (cycle, s.groove, s.swing, s.drift, s.driftVaries);
        events.applyHumanise (cycle, s.humanise, s.driftVaries);
        addCycle (processor, s, cycle, events, clip);
    }

    endBeforeRepeats (clip.notes);
    return clip;
}

// Written by hand: the framework's own event gives 1 clock per click and 96 thirty-seconds per
// quarter note, which readers take at their word. A click falls on each beat, and on each
// dotted beat in compound time (6/8, 9/8, 12/8). A signature the file format cannot hold (a
// denominator other than a power of two up to 32) is left out.
std::optional<juce::MidiMessage> timeSignatureEvent (TimeSignature signature)
{
    int power = 0;
    while (power < 5 && (1 << power) < signature.denominator)
        ++power;
    if ((1 << power) != signature.denominator || signature.numerator < 1 || signature.numerator > 255)
        return std::nullopt;

    const int clocksPerBeat = 96 / signature.denominator;
    const bool compound = signature.denominator >= 8 && signature.numerator > 3 && signature.numerator % 3 == 0;
    const juce::uint8 bytes[] = { 0xFF, 0x58, 0x04, juce::uint8 (signature.numerator), juce::uint8 (power),
                                  juce::uint8 (compound ? 3 * clocksPerBeat : clocksPerBeat), 8 };
    return juce::MidiMessage (bytes, int (sizeof (bytes)));
}

juce::MidiMessageSequence tempoTrack (double bpm, TimeSignature signature)
{
    // The field holds 24 bits: slower tempos take the slowest it can say.
    const auto value = juce::jlimit (1.0, double (largestTempoValue), std::floor (60'000'000.0 / std::max (bpm, 1.0)));
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (static_cast<int> (value)), 0.0);
    if (const auto event = timeSignatureEvent (signature))
        track.addEvent (*event, 0.0);
    track.addEvent (juce::MidiMessage::endOfTrack(), 0.0);
    return track;
}

// On one tick, notes end before controllers change and before notes start.
juce::MidiMessageSequence noteTrack (const ClipContents& clip)
{
    struct Timed
    {
        int64_t tick;
        int rank;
        juce::MidiMessage message;
    };

    std::vector<Timed> timed;
    for (const auto& n : clip.notes)
    {
        timed.push_back ({ n.off, 0, juce::MidiMessage::noteOff (n.channel, n.note, juce::uint8 (0)) });
        timed.push_back ({ n.on, 2, juce::MidiMessage::noteOn (n.channel, n.note, juce::uint8 (n.velocity)) });
    }
    for (const auto& c : clip.controllers)
        timed.push_back ({ c.tick, 1, juce::MidiMessage::controllerEvent (c.channel, c.controller, c.value) });

    std::stable_sort (timed.begin(), timed.end(),
                      [] (const Timed& a, const Timed& b)
                      { return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank; });

    juce::MidiMessageSequence track;
    for (const auto& t : timed)
        track.addEvent (t.message, double (t.tick));
    track.addEvent (juce::MidiMessage::endOfTrack(), double (clip.length));
    return track;
}

// Written under another name and moved into place, so a reader never sees half a clip.
bool writeWhole (const juce::MidiFile& midi, const juce::File& target)
{
    const auto temporary = target.getParentDirectory().getNonexistentChildFile ("writing", ".mid", false);
    bool written = false;
    juce::int64 size = 0;
    {
        juce::FileOutputStream out (temporary, 32768);
        written = out.openedOk() && midi.writeTo (out, 1);
        if (written)
        {
            out.flush();
            written = out.getStatus().wasOk();
            size = out.getPosition();
        }
    }

    // A short write leaves the stream's status clean; only the file's size shows it.
    if (written && temporary.getSize() == size && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}
} // namespace

juce::File OstinelProcessor::writeMidiClip()
{
    const auto compiledNow = compileSnapshot();
    const auto measured = compiledNow.pending != nullptr ? compiledNow.pending : compiledNow.current;
    const auto& chordsPattern = compiledNow.chords;
    const auto signature = timeSignature.load();

    ClipContents clip;
    if (measured != nullptr && ! measured->isEmpty())
    {
        const VoicedSource source (*measured, currentReading(),
                                   chordsPattern != nullptr ? *chordsPattern : quillmere::Pattern());
        clip = renderClip (*this, source, std::clamp<int64_t> (measured->loopLength(), 1, mostCycles), signature);
    }

    const double bpm = lastBpm.load (std::memory_order_relaxed);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarterNote);
    midi.addTrack (tempoTrack (bpm, signature));
    midi.addTrack (noteTrack (clip));

    if (clipFolder == juce::File())
        clipFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("Ostinel clip " + juce::Uuid().toString());

    if (! clipFolder.createDirectory().wasOk())
    {
        // The next export tries the temporary folder afresh.
        clipFolder = juce::File();
        return {};
    }

    const auto target = clipFolder.getChildFile (clipFileName);
    if (writeWhole (midi, target))
        return target;

    // An older clip must not pass for this one.
    if (target.existsAsFile())
        target.deleteFile();
    return {};
}
