/*
 * Counts heap allocations made on threads that are inside an AllocationCounter::Scope, by hooking
 * the allocator: through the sanitizer's malloc hooks in address or thread sanitizer builds,
 * otherwise by defining glibc's malloc family to count and then forward to its __libc_ entry
 * points. The armed flag is per thread while the count is shared by all threads and only cleared
 * by reset. An optional observer is called on each counted allocation.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace
{
// Per thread, so a Scope on one thread counts nothing allocated by other threads.
thread_local bool countingArmed = false;
std::atomic<int> allocationCount{0};
std::atomic<AllocationCounter::Observer> observer{nullptr};

void countAllocation() noexcept
{
    if (!countingArmed)
        return;
    ++allocationCount;
    if (const auto observe = observer.load())
    {
        // Disarmed while the observer runs, so its own allocations are neither counted nor able to
        // call it again.
        countingArmed = false;
        observe();
        countingArmed = true;
    }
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

void AllocationCounter::setObserver (Observer newObserver)
{
    observer = newObserver;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer owns malloc: its allocation hook counts instead.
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

// Called during static initialisation, so the hooks are in place before any test runs.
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
    void* __libc_memalign (std::size_t, std::size_t);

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

    // Counted on every call, whether p is null or the block grows or shrinks.
    void* realloc (void* p, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_realloc (p, size);
    }

    // glibc's aligned forms do not pass through malloc.
    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // Alignment must be a power of two no smaller than a pointer: with 8-byte pointers, 4 and
        // 24 both give EINVAL and are not counted.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        countAllocation();
        *result = __libc_memalign (alignment, size);
        // A null block for a nonzero size is ENOMEM; for size 0 a null block still counts as
        // success.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }
}
#endif
