#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

#if JUCE_LINUX
#include <sys/mman.h>
#endif

/** Asks the system to back a large block of memory with huge pages before it is first written.
    Writing a fresh block of many megabytes otherwise costs one page fault every 4 KB, which can
    take longer than computing what is written. Only a hint; does nothing where it is unknown. */
class HugePages
{
public:
    static void advise (void* start, std::size_t numBytes) noexcept
    {
#if JUCE_LINUX && defined(MADV_HUGEPAGE)
        // madvise takes whole pages: the part of the block that starts on a page boundary.
        constexpr std::uintptr_t pageSize = 4096;
        const auto from = (reinterpret_cast<std::uintptr_t> (start) + pageSize - 1) & ~(pageSize - 1);
        const auto to = reinterpret_cast<std::uintptr_t> (start) + numBytes;
        if (to > from)
            madvise (reinterpret_cast<void*> (from), to - from, MADV_HUGEPAGE);
#else
        juce::ignoreUnused (start, numBytes);
#endif
    }
};
