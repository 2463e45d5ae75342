#pragma once

#include <cstdint>

// The last 64 note-ons, written by the audio thread and read by the interface without a lock.
struct NoteOnRing
{
    struct Record
    {
        int32_t pitchWord = 0;
        int32_t note = 0;
        int32_t velocity = 0;
        int64_t sampleTime = 0;
        double phase = 0.0;
    };

    static constexpr uint32_t size = 64;

    void add (const Record& record) noexcept
    {
        records[count % size] = record;
        ++count;
    }

    Record records[size] {};
    // Unsigned so that wrapping around can never produce a negative slot.
    uint32_t count = 0;
};
