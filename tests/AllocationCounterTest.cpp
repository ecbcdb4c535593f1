// The counter behind every "allocates nothing" test: it must see the allocations it is there to
// catch, in the plain runner (its own allocator entry points) and in the sanitized one (the
// sanitizer's allocation hook), or those tests would pass on code that allocates.
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
void* volatile sink = nullptr; // keeps the compiler from removing an allocation and its release
} // namespace

TEST (AllocationCounter, CountsEveryKindOfAllocationOnTheArmedThreadOnly)
{
    AllocationCounter::reset();
    {
        const AllocationCounter::Scope scope;
        sink = std::malloc (64);
        std::free (sink);
        sink = std::calloc (4, 16);
        sink = std::realloc (sink, 4096);
        std::free (sink);
        sink = new char[64];
        delete[] static_cast<char*> (sink);
    }
    EXPECT_EQ (AllocationCounter::count(), 4);

    // Another thread's allocations do not count, nor this thread's outside a scope.
    std::atomic<bool> go{false}, done{false};
    std::thread other ([&] {
        while (!go)
            std::this_thread::yield();
        sink = std::malloc (64);
        std::free (sink);
        done = true;
    });
    AllocationCounter::reset();
    {
        const AllocationCounter::Scope scope;
        go = true;
        while (!done)
            std::this_thread::yield();
    }
    other.join();
    sink = std::malloc (64);
    std::free (sink);
    EXPECT_EQ (AllocationCounter::count(), 0);
}
