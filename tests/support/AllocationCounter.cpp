#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// clang links the race checker's runtime whole, with its own operator new; built with it, the
// tests count the C heap alone, and the race checker runs only the threaded tests.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OSTINEL_RACE_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define OSTINEL_RACE_CHECKED 1
#endif

// The linker sends every malloc, calloc, realloc and free of the test executable and the
// libraries linked into it statically here; __real_* are the C library's own.
extern "C"
{
void* __real_malloc (std::size_t size);
void* __real_calloc (std::size_t count, std::size_t size);
void* __real_realloc (void* p, std::size_t size);
void __real_free (void* p);
}

namespace
{
thread_local bool counting = false;
thread_local size_t calls = 0;

void countCall() noexcept
{
    if (counting)
        ++calls;
}

#ifndef OSTINEL_RACE_CHECKED
void* allocate (std::size_t size)
{
    countCall();
    if (void* p = __real_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countCall();
    const auto a = static_cast<std::size_t> (alignment);
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;

    throw std::bad_alloc();
}
#endif

// Freeing nothing is no heap call.
void release (void* p) noexcept
{
    if (p != nullptr)
        countCall();
    __real_free (p);
}
} // namespace

extern "C"
{
void* __wrap_malloc (std::size_t size)
{
    countCall();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    countCall();
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* p, std::size_t size)
{
    countCall();
    return __real_realloc (p, size);
}

void __wrap_free (void* p)
{
    release (p);
}
}

#ifndef OSTINEL_RACE_CHECKED
// Every form is replaced, the nothrow ones included (std::stable_sort's buffer uses them), so
// that each block is freed by the allocator that made it.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    countCall();
    return __real_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, a);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept
{
    return operator new (size, a, tag);
}
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
#endif

namespace ostinel::test
{

AllocationCounter::AllocationCounter() : startCount (calls), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

size_t AllocationCounter::count() const
{
    return calls - startCount;
}

} // namespace ostinel::test
