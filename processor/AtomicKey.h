#pragma once

#include <atomic>
#include <cstdint>

// The MIDI note that plain hits sound and the play-the-key offset, which change together.
struct Key
{
    int32_t note = 60;
    int32_t offset = 0;
};

// Both halves of a key in one atomic word, so a reader never pairs the note of one block with
// the offset of another.
class AtomicKey
{
public:
    void store (Key key) noexcept { packed.store (pack (key), std::memory_order_relaxed); }

    Key load() const noexcept
    {
        const auto word = packed.load (std::memory_order_relaxed);
        return { static_cast<int32_t> (static_cast<uint32_t> (word >> 32)), static_cast<int32_t> (static_cast<uint32_t> (word)) };
    }

private:
    static uint64_t pack (Key key) noexcept
    {
        return (uint64_t (uint32_t (key.note)) << 32) | uint64_t (uint32_t (key.offset));
    }

    std::atomic<uint64_t> packed { pack ({}) };
};
