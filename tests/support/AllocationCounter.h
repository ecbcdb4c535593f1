#pragma once

/** Counts heap allocations made on the calling thread while a Scope is alive. The C allocator's
    entry points are replaced once for the whole test runner (operator new and JUCE's heap blocks
    both end there), so a test can check that an audio path allocates nothing. */
class AllocationCounter
{
public:
    /** Arms counting on this thread for its lifetime. */
    struct Scope
    {
        Scope();
        ~Scope();
    };

    static int count();
    static void reset();

    /** Called on the allocating thread after each counted allocation (nothing it allocates itself
        is counted), e.g. to keep a backtrace. Set it while no thread is armed. */
    using Observer = void (*)() noexcept;
    static void setObserver (Observer observer);
};
