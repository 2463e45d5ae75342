#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmere
{

// The xorshift64 generator that every mutation draw comes from. The draw order is part
// of what a seed means, so each operation documents its draws.
class MutationRng
{
public:
    explicit MutationRng (uint64_t initialState) noexcept : state (initialState) {}
    virtual ~MutationRng() = default;

    // One step; its value is the new state's upper 32 bits. Virtual so tests can script draws.
    virtual uint32_t next() noexcept;

    // 0 without a step when n is 0; otherwise one step, value mod n.
    size_t below (size_t n) noexcept;
    // One step, value & 1.
    int bit() noexcept;
    // One step, value * 2^-32: in [0, 1).
    double unit() noexcept;

    uint64_t state;
};

} // namespace quillmere
