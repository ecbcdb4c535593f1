#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>

namespace
{
thread_local bool countingArmed = false;
std::atomic<int> allocationCount{0};

void countAllocation() noexcept
{
    if (countingArmed)
        ++allocationCount;
}
} // namespace

AllocationCounter::Scope::Scope()
{
    countingArmed = true;
}

AllocationCounter::Scope::~Scope()
{
    countingArmed = false;
}

int AllocationCounter::count()
{
    return allocationCount.load();
}

void AllocationCounter::reset()
{
    allocationCount = 0;
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer owns malloc: its allocation hook counts instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t) noexcept
{
    countAllocation();
}

void onRelease (const volatile void*) noexcept
{
}

const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
} // namespace
#else
// glibc lets a program define the allocator's entry points and reach its own through the
// __libc_ names.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    void* malloc (std::size_t size) noexcept
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_realloc (p, size);
    }
}
#endif
