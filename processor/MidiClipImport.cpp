#include "language/NotationPrinter.h"
#include "processor/MidiOutputRules.h"
#include "processor/OstinelProcessor.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace
{
using namespace ostinel::pitchword;

constexpr int largestCycle = 4;
constexpr auto mostNotes = size_t (mostImportedNotes);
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

Imported failure (const juce::String& message)
{
    Imported result;
    result.error = message;
    return result;
}

juce::String beatsText (double beats)
{
    char text[32];
    const auto written = std::to_chars (text, text + sizeof (text), beats);
    return juce::String (text, size_t (written.ptr - text));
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
// a later start would be folded onto the cycle's first step. Bars are as long as the player's.
std::optional<Window> windowFrom (double origin, const std::vector<ReadNote>& notes, double quarterNotesPerBar)
{
    double span = 0.0;
    for (const auto& n : notes)
        span = std::max (span, n.start + n.length - origin);
    span -= 1e-6;

    int cycle = 0;
    while (cycle < largestCycle && span > cycleBeatsFor (cycle, quarterNotesPerBar))
        ++cycle;

    const double beats = cycleBeatsFor (cycle, quarterNotesPerBar);
    for (const auto& n : notes)
        if (n.start - origin >= beats)
            return std::nullopt;
    return Window{ origin, cycle, beats };
}

// How far a note starts from the grid's nearest step, in beats.
double distanceToStep (const ReadNote& n, const Window& w, int steps)
{
    const double step = w.beats / steps;
    const double x = (n.start - w.origin) / step;
    return std::abs (x - std::round (x)) * step;
}

bool everyNoteWithin (const std::vector<ReadNote>& notes, const Window& w, int steps, double beats)
{
    return std::all_of (notes.begin(), notes.end(),
                        [&] (const ReadNote& n) { return distanceToStep (n, w, steps) <= beats; });
}

// Where a note starts in the cycle, as a fraction of it; a start past its end is kept inside.
double placeInCycle (const ReadNote& n, const Window& w)
{
    return std::clamp ((n.start - w.origin) / w.beats, 0.0, 0.999);
}

// The step a note is printed on.
int64_t stepOf (const ReadNote& n, const Window& w, int steps)
{
    return std::llround (steps * placeInCycle (n, w));
}

// Whether the grid puts two notes that start apart on one step where a finer grid of the list
// keeps them apart. Notes are in time order, so neighbours tell.
bool mergesWhatAFinerGridSeparates (const std::vector<ReadNote>& notes, const Window& w, size_t grid)
{
    for (size_t i = 1; i < notes.size(); ++i)
    {
        const auto& a = notes[i - 1];
        const auto& b = notes[i];
        if (b.start - a.start <= 1e-9 || stepOf (a, w, gridChoices[grid]) != stepOf (b, w, gridChoices[grid]))
            continue;
        for (size_t finer = grid + 1; finer < std::size (gridChoices); ++finer)
            if (stepOf (a, w, gridChoices[finer]) != stepOf (b, w, gridChoices[finer]))
                return true;
    }
    return false;
}

// A grid that holds every note where the file put it (up to its own rounding, half a tick) is
// the one the clip was written on. Otherwise the coarsest grid that places every note within a
// quarter step without merging notes a finer grid keeps apart; played notes that fit none
// take the finest.
int gridSteps (const std::vector<ReadNote>& notes, const Window& w, double halfTick)
{
    const auto firstGridWithin = [&] (auto tolerance) -> std::optional<int>
    {
        for (size_t grid = 0; grid < std::size (gridChoices); ++grid)
        {
            const int steps = gridChoices[grid];
            if (everyNoteWithin (notes, w, steps, tolerance (w.beats / steps))
                && ! mergesWhatAFinerGridSeparates (notes, w, grid))
                return steps;
        }
        return std::nullopt;
    };

    if (const auto exact = firstGridWithin ([halfTick] (double step) { return std::min (halfTick, 0.25 * step); }))
        return *exact;
    if (const auto near = firstGridWithin ([] (double step) { return 0.25 * step; }))
        return *near;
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
        e.start = placeInCycle (n, w);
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
    const double quarterNotesPerBar = timeSignature.load().quarterNotesPerBar();
    auto window = windowFrom (0.0, notes, quarterNotesPerBar);
    if (! window)
        window = windowFrom (notes.front().start, notes, quarterNotesPerBar);
    if (! window)
        return failure ("that clip is longer than " + beatsText (cycleBeatsFor (largestCycle, quarterNotesPerBar))
                        + " beats, which Ostinel cannot read as one cycle");

    const int steps = gridSteps (notes, *window, 0.5 / midi.getTimeFormat());
    const int median = medianVelocity (notes);
    const auto events = eventsOf (notes, *window, steps, median);

    const auto first = events.events.data();
    const auto text = quillmere::printNotation (first, first + events.count, steps, -1, nameOf, true);

    Imported result;
    result.text = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    result.cycle = window->cycle;
    result.velocity = median;
    result.leftOut = static_cast<int> (notes.size() - std::min (notes.size(), mostNotes));
    if (result.text.trim().isEmpty())
        return failure ("nothing in that clip landed on a grid Ostinel can write");
    return result;
}
