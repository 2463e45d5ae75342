#pragma once

#include <atomic>
#include <cstdint>

// The host's time signature as the last block played it; 4/4 when the host gives none.
struct TimeSignature
{
    int32_t numerator = 4;
    int32_t denominator = 4;

    double quarterNotesPerBar() const noexcept { return 4.0 * numerator / denominator; }
};

// Both halves in one atomic word, so a reader never pairs one block's numerator with another's
// denominator.
class AtomicTimeSignature
{
public:
    void store (TimeSignature signature) noexcept { packed.store (pack (signature), std::memory_order_relaxed); }

    TimeSignature load() const noexcept
    {
        const auto word = packed.load (std::memory_order_relaxed);
        return { static_cast<int32_t> (static_cast<uint32_t> (word >> 32)), static_cast<int32_t> (static_cast<uint32_t> (word)) };
    }

private:
    static uint64_t pack (TimeSignature signature) noexcept
    {
        return (uint64_t (uint32_t (signature.numerator)) << 32) | uint64_t (uint32_t (signature.denominator));
    }

    std::atomic<uint64_t> packed { pack ({}) };
};
