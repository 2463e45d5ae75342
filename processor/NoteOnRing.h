#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

// The last 64 note-ons, written by the audio thread and read by the interface without a lock.
// Every field is an atomic, and two counters tell a reader which records it may have seen
// half-overwritten: `started` moves before a record is written, `count` after it.
class NoteOnRing
{
public:
    struct Record
    {
        int32_t pitchWord = 0;
        int32_t note = 0;
        int32_t velocity = 0;
        int64_t sampleTime = 0;
        double phase = 0.0;
    };

    static constexpr uint32_t size = 64;

    // What a reader took: the newest `count` records, oldest first, and how many were ever added.
    struct Recent
    {
        Record records[size] {};
        uint32_t count = 0;
        uint64_t total = 0;
    };

    // Audio thread only.
    void add (const Record& record) noexcept
    {
        const auto index = count.load (std::memory_order_relaxed);
        started.store (index + 1, std::memory_order_relaxed);

        // Release stores: a reader that sees any of them also sees `started` moved.
        auto& slot = slots[index % size];
        slot.pitchWord.store (record.pitchWord, std::memory_order_release);
        slot.note.store (record.note, std::memory_order_release);
        slot.velocity.store (record.velocity, std::memory_order_release);
        slot.sampleTime.store (record.sampleTime, std::memory_order_release);
        slot.phase.store (record.phase, std::memory_order_release);

        count.store (index + 1, std::memory_order_release);
    }

    // Any thread. A record the writer overwrote during the read is left out.
    Recent recent() const noexcept
    {
        Recent taken;
        const auto end = count.load (std::memory_order_acquire);
        const auto begin = end > size ? end - size : 0;

        Record copies[size];
        for (auto i = begin; i < end; ++i)
        {
            const auto& slot = slots[i % size];
            copies[i - begin] = { slot.pitchWord.load (std::memory_order_acquire), slot.note.load (std::memory_order_acquire),
                                  slot.velocity.load (std::memory_order_acquire), slot.sampleTime.load (std::memory_order_acquire),
                                  slot.phase.load (std::memory_order_acquire) };
        }

        // Acquire loads above: `started` is read after them and shows every record they touched.
        const auto written = started.load (std::memory_order_relaxed);
        // The record at index i was overwritten once index i + size was started.
        const auto firstIntact = written > size ? std::max (begin, written - size) : begin;

        for (auto i = firstIntact; i < end; ++i)
            taken.records[taken.count++] = copies[i - begin];
        taken.total = end;
        return taken;
    }

    uint64_t total() const noexcept { return count.load (std::memory_order_acquire); }

private:
    struct Slot
    {
        std::atomic<int32_t> pitchWord { 0 };
        std::atomic<int32_t> note { 0 };
        std::atomic<int32_t> velocity { 0 };
        std::atomic<int64_t> sampleTime { 0 };
        std::atomic<double> phase { 0.0 };
    };

    Slot slots[size];
    std::atomic<uint64_t> started { 0 };
    std::atomic<uint64_t> count { 0 };
};
