#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

/** One table reference that a delivering thread replaces while the audio thread may copy it.

    Readers never block: get() announces itself in a counter, loads the pointer and takes its own
    reference. A writer swaps the pointer, then waits (on its own, non-audio thread) until no
    reader is between its load and its reference before it drops the old table, so a reader
    always ends up holding the whole old or the whole new table. Writers are serialised by a
    lock that only they take. */
template <typename TableType>
class SharedTableSlot
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TableType>;

    SharedTableSlot() = default;
    ~SharedTableSlot() { release (table.exchange (nullptr)); }

    /** Any thread, lock-free. */
    Ptr get() const noexcept
    {
        readers.fetch_add (1);
        Ptr result (table.load());
        readers.fetch_sub (1);
        return result;
    }

    /** Any thread but the audio thread: it may wait for readers and may delete the old table. */
    void set (TableType* newTable)
    {
        const juce::ScopedLock sl (writeLock);
        if (newTable != nullptr)
            newTable->incReferenceCount();

        auto* old = table.exchange (newTable);
        while (readers.load() != 0)
            std::this_thread::yield();

        release (old);
    }

private:
    static void release (TableType* t)
    {
        if (t != nullptr)
            t->decReferenceCount();
    }

    std::atomic<TableType*> table{nullptr};
    mutable std::atomic<int> readers{0};
    juce::CriticalSection writeLock;

    JUCE_DECLARE_NON_COPYABLE (SharedTableSlot)
};
