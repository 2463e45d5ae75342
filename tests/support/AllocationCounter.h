#pragma once

#include <cstddef>

namespace ostinel::test
{

// Counts the heap calls made on the constructing thread while it lives: operator new and
// delete of every form, and malloc, calloc, realloc and free of anything but null (the test
// executables link with -Wl,--wrap for those, so JUCE's own heap blocks are seen too).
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
