/*
 * Compiles the pattern text under a single reading into a main pattern and a pattern for its
 * "chords" line, scans the text's readout flags, and hands the player a VoicedSource built from
 * both, either at once or from the next cycle. The `compiled` snapshot holds the current and
 * pending patterns, the chords, the last error and the flags, and every public method here reads
 * or writes it under `messageLock`. The render and lookup methods first resolve degrees against
 * the chords rendered for the same cycle, then apply voicing or map pitch words to MIDI notes with
 * the stored key.
 */
#include "processor/OstinelProcessor.h"

#include "language/Outline.h"
#include "processor/ReadoutFlags.h"
#include "processor/VoicedSource.h"
#include "vocabulary/ChordWords.h"
#include "vocabulary/DegreeResolution.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Voicings.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>

namespace
{
using quillmere::EventList;
using quillmere::Pattern;
using ostinel::Reading;

// The names of all definition lines, which `scanReadout` takes along with the text.
std::vector<std::string> definedNames (std::string_view text)
{
    std::vector<std::string> names;
    for (const auto& line : quillmere::scanLines (text).definitions)
        names.push_back (line.name);
    return names;
}

// Covers both note-name and drum words and stops before the degree words, so it is only meaningful
// after degrees have been resolved.
bool isNoteOrDrum (int pitchWord)
{
    return pitchWord >= ostinel::pitchword::noteBase && pitchWord < ostinel::pitchword::degreeFirst;
}

// Two notes that start together within a cycle make a chord.
bool hasSimultaneousNotes (const EventList& events)
{
    // Only note and drum words count; any other pitch word is ignored.
    std::vector<double> starts;
    for (size_t i = 0; i < events.count; ++i)
        if (isNoteOrDrum (events[i].pitch))
            starts.push_back (events[i].start);

    // Sorting puts equal starts next to each other. For example, starts 0.25, 0.5, 0.25 sort to
    // 0.25, 0.25, 0.5, and the first gap of 0 is below 1e-9.
    std::sort (starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        if (starts[i] - starts[i - 1] < 1e-9)
            return true;
    return false;
}

bool chordsInFirstCycles (const Pattern& main, const Pattern& chordsPattern, const Reading& reading)
{
    // Only cycles 0 to 3 are checked. Chords are resolved first without any chord context, and the
    // main events are then resolved against them, so degrees in the main pattern can follow the
    // chords.
    EventList mainEvents (1024), chordEvents (128);
    for (int64_t cycle = 0; cycle < 4; ++cycle)
    {
        mainEvents.clear();
        chordEvents.clear();
        main.render (cycle, mainEvents);
        if (! chordsPattern.isEmpty())
        {
            chordsPattern.render (cycle, chordEvents);
            ostinel::resolveDegrees (chordEvents, reading, nullptr);
        }
        ostinel::resolveDegrees (mainEvents, reading, chordsPattern.isEmpty() ? nullptr : &chordEvents);
        if (hasSimultaneousNotes (mainEvents))
            return true;
    }
    return false;
}

// The chords sounding in a cycle, with their degrees counted from the key.
void renderResolvedChords (const std::shared_ptr<const Pattern>& chords, int64_t cycle, const Reading& reading, EventList& out)
{
    // Clearing first means an absent or empty chords pattern leaves `out` empty, which the callers
    // test through `count`.
    out.clear();
    if (chords == nullptr || chords->isEmpty())
        return;

    chords->render (cycle, out);
    ostinel::resolveDegrees (out, reading, nullptr);
}

int clampNote (int note)
{
    return juce::jlimit (0, 127, note);
}

// The MIDI note of a pitch word in one key and one reading, so no note mixes two blocks.
int noteOfCode (int pitchWord, Key key, const Reading& reading)
{
    const auto& vocabulary = ostinel::Vocabulary::instance();
    // Ranges of the pitch word: below 128 gives the key's note whatever the word is; 128 to 255 is
    // shifted by the key offset; 256 to 383 is the note itself; below 640 is a degree; from 640,
    // `code / 32 - 128` is a degree and `code % 32` is added semitones. For example, 4804 gives
    // code 4164, which is degree 2 plus 4 semitones.
    if (pitchWord < 128)
        return key.note;
    if (pitchWord < 256)
        return clampNote (pitchWord - 128 + key.offset);
    if (pitchWord < 384)
        return pitchWord - 256;
    if (pitchWord < 640)
        return vocabulary.degreeToNote (pitchWord - 512, reading);

    const auto code = pitchWord - 640;
    return clampNote (vocabulary.degreeToNote (code / 32 - 128, reading) + code % 32);
}

quillmere::CompileResult compileInReading (const juce::String& text, const Reading& reading)
{
    // `quillmere::compile` takes UTF-8, and the parse options depend on the reading.
    const auto utf8 = text.toStdString();
    return quillmere::compile (utf8, ostinel::Vocabulary::instance().parseOptions (reading));
}

Pattern compileChordsInReading (const juce::String& text, const Reading& reading)
{
    const auto utf8 = text.toStdString();
    const auto options = ostinel::Vocabulary::instance().parseOptions (reading);

    // The "chords" value compiles alone, so another name used in it reads as a plain word.
    for (const auto& line : quillmere::scanLines (utf8).definitions)
    {
        if (line.name != "chords")
            continue;

        const auto value = std::string_view (utf8).substr (line.valueStart, line.valueEnd - line.valueStart);
        auto result = quillmere::compile (value, options);
        if (result.ok)
            return result.pattern;
    }
    return {};
}
} // namespace

void OstinelProcessor::setPattern (const juce::String& text)
{
    // `juce::CriticalSection` is re-entrant, so `holdPattern` and `compileAndPublish` can take the
    // same lock again. Passing false defers the switch to the next cycle while the player is
    // sounding.
    const juce::ScopedLock lock (messageLock);
    holdPattern (text);
    compileAndPublish (false);
}

void OstinelProcessor::holdPattern (const juce::String& text)
{
    const juce::ScopedLock lock (messageLock);
    // A null undo manager keeps this change out of any undo history.
    stateProperties.setProperty ("pattern", text, nullptr);
    evolveAnchor.set (text);
}

bool OstinelProcessor::compileAndPublish (bool immediate)
{
    const juce::ScopedLock lock (messageLock);
    const auto text = getPattern();
    // One reading for the pattern and its "chords" line alike, whatever the host changes meanwhile.
    const auto reading = currentReading();
    // The reading is recorded even when compilation fails, so that `compileAndPublishLoaded` can
    // publish silence in that same reading.
    compiledReading = reading;
    auto result = compileInReading (text, reading);

    // On failure only the error fields change: the old patterns, flags and player source all stay
    // in place.
    if (! result.ok)
    {
        compiled.errorMessage = juce::String::fromUTF8 (result.message.data(), static_cast<int> (result.message.size()));
        compiled.errorPosition = static_cast<int32_t> (result.errorPosition);
        return false;
    }

    compiled.errorMessage.clear();
    compiled.errorPosition = -1;

    const auto utf8 = text.toStdString();
    auto chordsPattern = compileChordsInReading (text, reading);
    // The scanned `playsChords` is overwritten by actually rendering the first four cycles.
    compiled.flags = scanReadout (utf8, definedNames (utf8));
    compiled.flags.playsChords = chordsInFirstCycles (result.pattern, chordsPattern, reading);
    publish (result.pattern, chordsPattern, reading, immediate);
    return true;
}

void OstinelProcessor::compileAndPublishLoaded()
{
    const juce::ScopedLock lock (messageLock);
    if (compileAndPublish (true))
        return;

    // The last good source is from before the load, and neither the text nor any slot shows it:
    // nothing plays, as for an empty text, until the loaded text compiles.
    compiled.flags = {};
    // Empty main and chords patterns are published at once, which replaces whatever the player was
    // holding.
    publish ({}, {}, compiledReading, true);
}

void OstinelProcessor::publish (const Pattern& main, const Pattern& chordsPattern, const Reading& reading, bool immediate)
{
    if (evolutionSounding())
        showSoundingEvolution();
    auto newPattern = std::make_shared<const Pattern> (main);
    compiled.chords = std::make_shared<const Pattern> (chordsPattern);
    auto source = std::make_unique<VoicedSource> (main, reading, chordsPattern);
    // The player takes a source only once the one it let go of is gone: left for the timer, it
    // would hold this one back until the timer's next tick, which a busy message thread delays.
    player.collectRetired();

    // When the switch is deferred, `current` keeps the old pattern until `switchCycle`, while
    // `pending` holds the new one. `chords` is replaced immediately in both branches.
    if (immediate || ! player.sounding.load())
    {
        player.setSource (std::move (source), quillmere::CyclePlayer::atOnce);
        compiled.current = std::move (newPattern);
        compiled.pending = nullptr;
        compiled.switchCycle = -1;
    }
    else
    {
        const auto next = player.cycle.load() + 1;
        player.setSource (std::move (source), next);
        compiled.pending = std::move (newPattern);
        compiled.switchCycle = next;
    }

    evolveAt.reset();
}

quillmere::CompileResult OstinelProcessor::compileText (const juce::String& text) const
{
    return compileInReading (text, currentReading());
}

quillmere::Pattern OstinelProcessor::compileChords (const juce::String& text) const
{
    return compileChordsInReading (text, currentReading());
}

CompileSnapshot OstinelProcessor::compileSnapshot() const
{
    const juce::ScopedLock lock (messageLock);
    // A copy taken under the lock, so the caller sees all the fields from a single publish.
    return compiled;
}

void OstinelProcessor::renderCycle (int64_t cycle, EventList& out) const
{
    const juce::ScopedLock lock (messageLock);
    out.clear();
    // Holding the shared pointer keeps the pattern alive after the lock is released. The current
    // pattern is rendered, not a pending one.
    const auto shown = compiled.current;
    if (shown == nullptr)
        return;

    shown->render (cycle, out);
    const auto reading = currentReading();
    EventList chordEvents (128);
    renderResolvedChords (compiled.chords, cycle, reading, chordEvents);
    // With no chords in this cycle, degrees are resolved without chord context.
    ostinel::resolveDegrees (out, reading, chordEvents.count > 0 ? &chordEvents : nullptr);
    ostinel::applyVoicing (out, reading);
}

void OstinelProcessor::renderChords (int64_t cycle, EventList& out) const
{
    const juce::ScopedLock lock (messageLock);
    renderResolvedChords (compiled.chords, cycle, currentReading(), out);
}

juce::String OstinelProcessor::currentChordName() const
{
    const juce::ScopedLock lock (messageLock);
    const auto shared = compiled.chords;
    if (shared == nullptr || shared->isEmpty())
        return {};

    EventList chordEvents (128);
    renderResolvedChords (shared, player.cycle.load(), currentReading(), chordEvents);
    // The name is judged at the player's live cycle and phase, which can move on between those two
    // loads.
    return ostinel::Vocabulary::instance().chordName (chordEvents, player.phase.load());
}

std::vector<int> OstinelProcessor::notesOfWord (const juce::String& word) const
{
    const juce::ScopedLock lock (messageLock);
    const auto reading = currentReading();
    const auto utf8 = word.toStdString();
    const auto code = ostinel::voicingCode (utf8);

    // One short event per pitch word at the player's current phase, each carrying the word's
    // voicing code, so the word is resolved and voiced as the pattern would sound right now.
    EventList wordEvents (32);
    for (const auto pitchWord : ostinel::Vocabulary::instance().pitchWords (utf8, reading))
    {
        quillmere::Event event;
        event.start = player.phase.load();
        event.length = 0.01;
        event.pitch = pitchWord;
        event.voicing = code;
        wordEvents.add (event);
    }

    EventList chordEvents (128);
    renderResolvedChords (compiled.chords, player.cycle.load(), reading, chordEvents);
    ostinel::resolveDegrees (wordEvents, reading, chordEvents.count > 0 ? &chordEvents : nullptr);
    ostinel::applyVoicing (wordEvents, reading);

    const auto sounding = key.load();
    std::vector<int> notes;
    // Events whose level is not above zero produce no note. The result is sorted ascending and can
    // contain duplicate notes.
    for (size_t i = 0; i < wordEvents.count; ++i)
        if (wordEvents[i].level > 0.0)
            notes.push_back (noteOfCode (wordEvents[i].pitch, sounding, reading));
    std::sort (notes.begin(), notes.end());
    return notes;
}

int OstinelProcessor::noteForCode (int pitchWord) const
{
    return noteOfCode (pitchWord, key.load(), currentReading());
}
