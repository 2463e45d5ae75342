/*
 * Tests AllocationCounter, which counts the heap calls made on its own thread while it exists.
 * Each case runs one heap operation inside a fresh counter through callsMadeBy and expects exactly
 * one count. The cases cover the C allocation functions and the plain, array, aligned and nothrow
 * forms of new and delete. The second test expects zero for freeing a null pointer and for calls
 * made on another thread.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>

namespace
{
using ostinel::test::AllocationCounter;

// Reached through volatile pointers, so the compiler can neither see nor drop the heap calls.
void* (*volatile mallocOf) (std::size_t) = std::malloc;
void* (*volatile callocOf) (std::size_t, std::size_t) = std::calloc;
void* (*volatile reallocOf) (void*, std::size_t) = std::realloc;
void (*volatile freeOf) (void*) = std::free;

// The counter exists only around work, so building the std::function argument happens before
// counting starts.
size_t callsMadeBy (const std::function<void()>& work)
{
    AllocationCounter counter;
    work();
    return counter.count();
}

TEST (AllocationCounter, CountsEveryKindOfHeapCallOnce)
{
    struct Case
    {
        const char* name;
        std::function<void()> work;
    };
    void* block = nullptr;
    std::unique_ptr<int> object;
    std::unique_ptr<int[]> array;
    // alignas(64) is above the default new alignment on common platforms, so make_unique goes
    // through the aligned operator new.
    struct alignas (64) Wide
    {
        char bytes[64];
    };
    std::unique_ptr<Wide> wide;

    // Cases run in order and share block, object, array and wide, so each free or reset releases
    // what the case before it allocated.
    const Case cases[] = {
        { "malloc", [&] { block = mallocOf (100); } },
        { "realloc", [&] { block = reallocOf (block, 20000); } },
        { "free", [&] { freeOf (block); } },
        { "calloc", [&] { block = callocOf (10, 10); } },
        { "free of calloc", [&] { freeOf (block); } },
        { "new", [&] { object = std::make_unique<int> (1); } },
        { "delete", [&] { object.reset(); } },
        { "new[]", [&] { array = std::make_unique<int[]> (8); } },
        { "delete[]", [&] { array.reset(); } },
        { "aligned new", [&] { wide = std::make_unique<Wide>(); } },
        { "aligned delete", [&] { wide.reset(); } },
        { "nothrow new", [&] { object.reset (new (std::nothrow) int (2)); } },
        { "delete of nothrow new", [&] { object.reset(); } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (callsMadeBy (c.work), 1u) << c.name;
}

TEST (AllocationCounter, CountsNothingForNullOrOtherThreads)
{
    EXPECT_EQ (callsMadeBy ([] { freeOf (nullptr); }), 0u);
    // Deleting a null pointer does nothing by the language's rules, and the counter must not count
    // it either.
    EXPECT_EQ (callsMadeBy ([] { delete static_cast<int*> (nullptr); }), 0u);

    // Only the counting thread's calls count.
    std::atomic<int> step { 0 };
    // The other thread waits for step 1, which is set only once the counter exists, so its malloc
    // and free happen while counting is on; it then sets step 2.
    std::thread other ([&] {
        while (step.load() == 0)
            std::this_thread::yield();
        freeOf (mallocOf (64));
        step.store (2);
    });
    {
        AllocationCounter counter;
        step.store (1);
        while (step.load() != 2)
            std::this_thread::yield();
        // Checked while the counter still exists and after the other thread's calls have finished.
        EXPECT_EQ (counter.count(), 0u);
    }
    other.join();
}
} // namespace
