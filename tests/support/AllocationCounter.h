#pragma once

#include <cstddef>

namespace ostinel::test
{

// Counts heap allocations made on the constructing thread while it lives.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    size_t count() const;

private:
    size_t startCount;
    bool wasCounting;
};

} // namespace ostinel::test
