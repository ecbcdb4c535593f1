#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

/** Hands a table (or "no table") from a delivering thread to an oscillator engine without a lock.

    post() may be called from any thread; the newest posting wins and an earlier one that was
    never taken is released by the poster. The engine's own thread collects it with take() when
    it next starts a block, so a swap never happens in the middle of a render. The low bit of the
    stored word marks "something is waiting", which lets a null table travel too. */
template <typename TableType>
class TableMailbox
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TableType>;

    TableMailbox() = default;
    ~TableMailbox() { release (slot.exchange (0)); }

    void post (TableType* table)
    {
        static_assert (alignof (TableType) >= 2, "the low pointer bit carries the waiting flag");
        if (table != nullptr)
            table->incReferenceCount();
        release (slot.exchange (reinterpret_cast<std::uintptr_t> (table) | waitingBit));
    }

    /** True when a table was waiting; it is then moved into result. */
    bool take (Ptr& result) noexcept
    {
        const auto word = slot.exchange (0);
        if (word == 0)
            return false;

        auto* table = pointerOf (word);
        result = table;
        if (table != nullptr)
            table->decReferenceCount(); // the posting's reference now lives in result
        return true;
    }

    /** Drops whatever waits. The oscillator data or the table cache still holds a delivered
        table, so this never frees one on the audio thread. */
    void discard() noexcept { release (slot.exchange (0)); }

    bool isWaiting() const noexcept { return slot.load() != 0; }

private:
    static constexpr std::uintptr_t waitingBit = 1;

    static TableType* pointerOf (std::uintptr_t word) noexcept
    {
        return reinterpret_cast<TableType*> (word & ~waitingBit);
    }

    static void release (std::uintptr_t word) noexcept
    {
        if (auto* table = pointerOf (word))
            table->decReferenceCount();
    }

    std::atomic<std::uintptr_t> slot{0};

    JUCE_DECLARE_NON_COPYABLE (TableMailbox)
};
