#pragma once

#include <iosfwd>
#include <string>

/** Sorts the allocations that the suite's AllocationCounter counts on an armed thread (the stress
    tool arms its audio thread around each call into the plug-in) by their backtrace. The counter
    replaces the C allocator's entry points in this program; on ELF a loaded bundle binds to them
    too unless it brings an allocator of its own, which isReachedFrom checks. One thread at a time
    may be armed. */
class AudioThreadAllocations
{
public:
    /** Starts keeping backtraces and forgets earlier ones. Call while no thread is armed. */
    static void start();
    static long count();
    /** True when a kept backtrace passes through the shared object whose file name contains
        objectName: run something that allocates inside the bundle on an armed thread first. */
    static bool isReachedFrom (const std::string& objectName);

    struct Summary
    {
        long ours = 0; ///< made in, or called from, our own code in objectName
        long framework = 0; ///< made by the framework's code alone (its plug-in wrapper)
        long loader = 0; ///< a module's thread-local block, made by the loader once a thread
    };
    /** Resolves the kept backtraces (through addr2line), sorts them and prints each once, with
        how often it happened. Backtraces that do not resolve, or were not kept, count as ours. */
    static Summary report (const std::string& objectName, std::ostream& out);
};
