/*
 * Runs an outside MIDI reader, Python's mido, over written files and turns its printed lines back
 * into structs. readAllWithMido starts one python3 process for all files. Its script prints "clip"
 * before each file, then a "file" line with type, ticks per quarter note and track count, then one
 * line per message with its absolute tick. The parser sends each line to the result of the latest
 * "clip" marker, and a result is ok once its "file" line set a non-negative type. readWithMido
 * reads a single file the same way.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ostinel::test
{
// A MIDI file as Debian's python3-mido reads it, so that a file is never checked by the code
// that wrote it.
struct MidiReadBack
{
    struct Message
    {
        std::string kind; // "note_on", "note_off", "control_change", "set_tempo", "time_signature", "end_of_track"
        int track = 0;
        // Absolute within its track: the script sums mido's delta times from the track's start.
        int64_t tick = 0;
        int channel = 0; // 1 to 16
        int data1 = 0;   // note, controller, tempo value or numerator
        int data2 = 0;   // velocity, controller value or denominator
        int data3 = 0;   // a time signature's MIDI clocks per metronome click
        int data4 = 0;   // a time signature's thirty-second notes per quarter note
    };

    bool ok = false;
    juce::String error;
    int type = -1;
    int ticksPerQuarterNote = 0;
    int tracks = 0;
    std::vector<Message> messages;

    // Copies every message of that kind in file order; empty if there is none.
    std::vector<Message> ofKind (const std::string& kind) const
    {
        std::vector<Message> found;
        for (const auto& m : messages)
            if (m.kind == kind)
                found.push_back (m);
        return found;
    }
};

// Reads several files with one start of the reader, which is what takes the time.
inline std::vector<MidiReadBack> readAllWithMido (const std::vector<juce::File>& files)
{
    static const char* const script = R"(
import sys, mido
for path in sys.argv[1:]:
  print('clip')
  f = mido.MidiFile(path)
  print('file', f.type, f.ticks_per_beat, len(f.tracks))
  for i, track in enumerate(f.tracks):
    tick = 0
    for m in track:
        tick += m.time
        if m.type in ('note_on', 'note_off'):
            print(m.type, i, tick, m.channel + 1, m.note, m.velocity)
        elif m.type == 'control_change':
            print(m.type, i, tick, m.channel + 1, m.control, m.value)
        elif m.type == 'set_tempo':
            print(m.type, i, tick, 0, m.tempo, 0)
        elif m.type == 'time_signature':
            print(m.type, i, tick, 0, m.numerator, m.denominator, m.clocks_per_click, m.notated_32nd_notes_per_beat)
        elif m.type == 'end_of_track':
            print(m.type, i, tick, 0, 0, 0)
        else:
            print('other', i, tick, 0, 0, 0)
)";

    // One result per file, in argument order, so the nth "clip" marker fills results[n - 1].
    std::vector<MidiReadBack> results (files.size());
    juce::StringArray command{ "/usr/bin/python3", "-c", script };
    for (const auto& file : files)
        command.add (file.getFullPathName());

    juce::ChildProcess python;
    if (! python.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        for (auto& result : results)
            result.error = "python3 did not start";
        return results;
    }

    const auto output = python.readAllProcessOutput();
    python.waitForProcessToFinish (-1);
    // The output is not split per file, so a failing run gives every file the whole output as its
    // error.
    if (python.getExitCode() != 0)
    {
        for (auto& result : results)
            result.error = output;
        return results;
    }

    size_t clips = 0;
    // Takes lines that come before the first "clip" marker or after the last result, so they
    // change no result.
    MidiReadBack unused;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        // Kind names hold no spaces, so splitting on spaces gives 6 fields per message and 8 for a
        // time signature.
        auto fields = juce::StringArray::fromTokens (line, " ", "");
        if (fields.size() == 1 && fields[0] == "clip")
        {
            ++clips;
            continue;
        }
        auto& result = clips > 0 && clips <= results.size() ? results[clips - 1] : unused;
        if (fields.size() == 4 && fields[0] == "file")
        {
            result.type = fields[1].getIntValue();
            result.ticksPerQuarterNote = fields[2].getIntValue();
            result.tracks = fields[3].getIntValue();
        }
        else if (fields.size() == 6 || fields.size() == 8)
            result.messages.push_back ({ fields[0].toStdString(), fields[1].getIntValue(), fields[2].getLargeIntValue(),
                                         fields[3].getIntValue(), fields[4].getIntValue(), fields[5].getIntValue(),
                                         fields[6].getIntValue(), fields[7].getIntValue() });
    }
    for (auto& result : results)
        result.ok = result.type >= 0;
    return results;
}

inline MidiReadBack readWithMido (const juce::File& file)
{
    // One file in gives one result, so front() is that file's.
    return readAllWithMido ({ file }).front();
}
} // namespace ostinel::test
