#pragma once

#include <atomic>
#include <cstdint>

// A value of two 32-bit halves in one atomic word, so a reader never pairs one block's first half
// with another's second. The value is a plain struct of its two halves in order.
template <typename Pair>
class AtomicPair
{
public:
    void store (Pair value) noexcept { packed.store (pack (value), std::memory_order_relaxed); }

    Pair load() const noexcept
    {
        const auto word = packed.load (std::memory_order_relaxed);
        return { static_cast<int32_t> (static_cast<uint32_t> (word >> 32)), static_cast<int32_t> (static_cast<uint32_t> (word)) };
    }

private:
    static uint64_t pack (Pair value) noexcept
    {
        const auto [first, second] = value;
        return (uint64_t (uint32_t (first)) << 32) | uint64_t (uint32_t (second));
    }

    std::atomic<uint64_t> packed { pack ({}) };
};
