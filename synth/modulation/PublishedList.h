#pragma once

#include <atomic>
#include <thread>
#include <vector>

/** A list that editing threads replace and the audio thread reads without ever waiting.

    Two copies: the reader uses the live one while a writer fills the other and swaps. A writer
    returns only once no reader can still be inside the copy it swapped out, so the next write may
    reuse it; that wait, at most one read long, falls on the writer. Writers must be serialised by
    their caller. One reader thread at a time. */
template <typename T>
class PublishedList
{
public:
    /** Editing side: installs a copy of items as the live list. */
    void publish (const std::vector<T>& items)
    {
        const int next = 1 - live.load();
        lists[next].assign (items.begin(), items.end());
        live.store (next);

        // An odd count means a read is in progress; it may have picked up the old list.
        const auto count = readCount.load();
        if ((count & 1u) != 0)
            while (readCount.load() == count)
                std::this_thread::yield();
    }

    /** Audio side: calls fn with the live list. */
    template <typename Fn>
    void read (Fn&& fn) const
    {
        readCount.fetch_add (1);
        fn (lists[live.load()]);
        readCount.fetch_add (1);
    }

private:
    std::vector<T> lists[2];
    std::atomic<int> live{0};
    mutable std::atomic<unsigned int> readCount{0};
};
