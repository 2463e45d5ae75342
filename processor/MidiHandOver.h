#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// Short MIDI messages (up to three bytes) handed from one thread to one other without a lock or
// an allocation: the room is made at construction, and a message pushed into a full queue is
// dropped. Each message carries a time of the pusher's choosing.
class MidiHandOver
{
public:
    struct Message
    {
        uint8_t bytes[3] {};
        uint8_t size = 0;
        double time = 0.0;
    };

    explicit MidiHandOver (size_t capacity) : slots (capacity) {}

    // The pushing thread only. False when the message is longer than three bytes or the queue is full.
    bool push (const uint8_t* data, int size, double time = 0.0) noexcept
    {
        if (size < 1 || size > 3)
            return false;
        const auto end = written.load (std::memory_order_relaxed);
        if (end - read.load (std::memory_order_acquire) >= slots.size())
            return false;

        auto& slot = slots[end % slots.size()];
        for (int i = 0; i < size; ++i)
            slot.bytes[i] = data[i];
        slot.size = static_cast<uint8_t> (size);
        slot.time = time;
        // Release: the popping thread that sees the new count sees the slot written.
        written.store (end + 1, std::memory_order_release);
        return true;
    }

    // The popping thread only: the oldest message, left in the queue.
    bool peek (Message& message) const noexcept
    {
        const auto begin = read.load (std::memory_order_relaxed);
        if (begin == written.load (std::memory_order_acquire))
            return false;
        message = slots[begin % slots.size()];
        return true;
    }

    // The popping thread only: takes the oldest message off the queue.
    bool pop (Message& message) noexcept
    {
        if (! peek (message))
            return false;
        // Release: the pushing thread that sees the slot freed sees it read.
        read.store (read.load (std::memory_order_relaxed) + 1, std::memory_order_release);
        return true;
    }

private:
    std::vector<Message> slots;
    // Counts of messages ever pushed and popped; 64 bits never wrap.
    std::atomic<uint64_t> written { 0 };
    std::atomic<uint64_t> read { 0 };
};
