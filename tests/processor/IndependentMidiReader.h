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

    std::vector<Message> ofKind (const std::string& kind) const
    {
        std::vector<Message> found;
        for (const auto& m : messages)
            if (m.kind == kind)
                found.push_back (m);
        return found;
    }
};

inline MidiReadBack readWithMido (const juce::File& file)
{
    static const char* const script = R"(
import sys, mido
f = mido.MidiFile(sys.argv[1])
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

    MidiReadBack result;
    juce::ChildProcess python;
    if (! python.start (juce::StringArray{ "/usr/bin/python3", "-c", script, file.getFullPathName() },
                        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.error = "python3 did not start";
        return result;
    }

    const auto output = python.readAllProcessOutput();
    python.waitForProcessToFinish (-1);
    if (python.getExitCode() != 0)
    {
        result.error = output;
        return result;
    }

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        auto fields = juce::StringArray::fromTokens (line, " ", "");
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
    result.ok = result.type >= 0;
    return result;
}
} // namespace ostinel::test
