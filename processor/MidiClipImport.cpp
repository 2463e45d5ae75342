#include "language/NotationPrinter.h"
#include "processor/MidiOutputRules.h"
#include "processor/OstinelProcessor.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
using namespace ostinel::pitchword;

constexpr int largestCycle = 4;
constexpr size_t mostNotes = 2048;
constexpr int gridChoices[] = { 4, 8, 12, 16, 24, 32, 48, 64 };

// One note-on read from the file, in quarter notes from its beginning.
struct ReadNote
{
    double start;
    double length;
    int note;
    int velocity;
    bool drum;
};

// Where the cycle begins and how long it is.
struct Window
{
    double origin;
    int cycle;
    double beats;
};

Imported failure (const char* message)
{
    Imported result;
    result.error = message;
    return result;
}

std::vector<ReadNote> notesOf (const juce::MidiFile& midi)
{
    const double ticksPerQuarterNote = midi.getTimeFormat();
    std::vector<ReadNote> notes;

    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        const auto& track = *midi.getTrack (t);
        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto* holder = track.getEventPointer (i);
            const auto& m = holder->message;
            if (! m.isNoteOn())
                continue;

            const double start = m.getTimeStamp() / ticksPerQuarterNote;
            const double length =
                holder->noteOffObject != nullptr
                    ? std::max (holder->noteOffObject->message.getTimeStamp() / ticksPerQuarterNote - start, 0.05)
                    : 0.25;
            notes.push_back ({ start, length, m.getNoteNumber(), m.getVelocity(), m.getChannel() == 10 });
        }
    }
    return notes;
}

// The shortest cycle that holds the notes from the origin on, when every note starts inside it;
// a later start would be folded onto the cycle's first step.
std::optional<Window> windowFrom (double origin, const std::vector<ReadNote>& notes)
{
    double span = 0.0;
    for (const auto& n : notes)
        span = std::max (span, n.start + n.length - origin);
    span -= 1e-6;

    int cycle = 0;
    while (cycle < largestCycle && span > cycleBeatsFor (cycle, 4.0))
        ++cycle;

    const double beats = cycleBeatsFor (cycle, 4.0);
    for (const auto& n : notes)
        if (n.start - origin >= beats)
            return std::nullopt;
    return Window{ origin, cycle, beats };
}

int gridSteps (const std::vector<ReadNote>& notes, const Window& w)
{
    for (const int steps : gridChoices)
    {
        const double step = w.beats / steps;
        const bool fits = std::all_of (notes.begin(), notes.end(),
                                       [&] (const ReadNote& n)
                                       {
                                           const double x = (n.start - w.origin) / step;
                                           return std::abs (x - std::round (x)) <= 0.25;
                                       });
        if (fits)
            return steps;
    }
    return gridChoices[std::size (gridChoices) - 1];
}

int medianVelocity (const std::vector<ReadNote>& notes)
{
    std::vector<int> velocities;
    for (const auto& n : notes)
        velocities.push_back (n.velocity);
    std::sort (velocities.begin(), velocities.end());
    return juce::jlimit (1, 127, velocities[velocities.size() / 2]);
}

quillmere::EventList eventsOf (const std::vector<ReadNote>& notes, const Window& w, int steps, int median)
{
    const double step = w.beats / steps;
    quillmere::EventList events (mostNotes);

    for (size_t i = 0; i < notes.size() && i < mostNotes; ++i)
    {
        const auto& n = notes[i];
        quillmere::Event e;
        e.start = std::clamp ((n.start - w.origin) / w.beats, 0.0, 0.999);
        e.length = 1.0 / steps;
        e.pitch = (n.drum ? drumBase : noteBase) + juce::jlimit (0, 127, n.note);
        e.levelIsAbsolute = std::abs (n.velocity - median) > 6;
        e.level = e.levelIsAbsolute ? n.velocity / 127.0 : 1.0;
        e.gate = std::clamp (std::round (n.length / step * 4.0) / 4.0, 0.25, 8.0);
        events.add (e);
    }
    return events;
}

std::string nameOf (const quillmere::Event& e)
{
    const auto& vocabulary = ostinel::Vocabulary::instance();
    if (e.pitch >= drumBase && e.pitch < degreeFirst)
        return vocabulary.noteText (e.pitch - drumBase, true);
    return vocabulary.noteText (e.pitch - noteBase, false);
}
} // namespace

Imported OstinelProcessor::textFromMidi (const juce::File& file) const
{
    juce::MidiFile midi;
    juce::FileInputStream in (file);
    if (! in.openedOk() || ! midi.readFrom (in))
        return failure ("that file is not MIDI");

    if (midi.getTimeFormat() <= 0)
        return failure ("that MIDI file is timed in SMPTE, which Ostinel cannot read");

    auto notes = notesOf (midi);
    if (notes.empty())
        return failure ("there are no notes in that file");

    std::stable_sort (notes.begin(), notes.end(),
                      [] (const ReadNote& a, const ReadNote& b) { return a.start < b.start; });

    // A clip that begins with a rest keeps it; one placed far into its file is read from its first note.
    auto window = windowFrom (0.0, notes);
    if (! window)
        window = windowFrom (notes.front().start, notes);
    if (! window)
        return failure ("that clip is longer than 16 beats, which Ostinel cannot read as one cycle");

    const int steps = gridSteps (notes, *window);
    const int median = medianVelocity (notes);
    const auto events = eventsOf (notes, *window, steps, median);

    const auto first = events.events.data();
    const auto text = quillmere::printNotation (first, first + events.count, steps, -1, nameOf, true);

    Imported result;
    result.text = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    result.cycle = window->cycle;
    result.velocity = median;
    if (result.text.trim().isEmpty())
        return failure ("nothing in that clip landed on a grid Ostinel can write");
    return result;
}
