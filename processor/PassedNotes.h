#pragma once

#include <cstdint>

// The input's notes let through to the output, counted per channel and key, so that a note-off
// follows its note-on out whatever the trigger mode or the host's bypass did in between, and no
// note-off goes out for a note that never did. Used on the audio thread only.
class PassedNotes
{
public:
    static bool isNote (const uint8_t* data, int numBytes) noexcept
    {
        return numBytes >= 3 && data[0] >= 0x80 && data[0] <= 0x9F;
    }

    // Whether a note message of the input goes out: a note-on when `passNoteOns`, a note-off when
    // a note-on of its channel and key went out and has not been ended.
    bool admit (const uint8_t* data, bool passNoteOns) noexcept
    {
        auto& count = counts[data[0] & 0x0F][data[1] & 0x7F];
        const bool noteOn = (data[0] & 0xF0) == 0x90 && data[2] > 0;
        if (noteOn)
        {
            if (passNoteOns && count < UINT8_MAX)
                ++count;
            return passNoteOns;
        }
        if (count == 0)
            return false;
        --count;
        return true;
    }

private:
    uint8_t counts[16][128] {};
};
