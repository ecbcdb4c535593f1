#pragma once

// Listener walk of PluginParameter; kept apart so the class declaration stays readable.

namespace PluginParameterWalk
{
/** The parameters whose listeners the current thread is calling, so that a listener removing
    itself during its own call does not wait for its own walk to end. */
struct ThreadWalks
{
    static constexpr int maxDepth = 16;
    const void* params[maxDepth]{};
    int depth = 0;

    bool contains (const void* p) const noexcept
    {
        for (int i = 0; i < juce::jmin (depth, maxDepth); ++i)
            if (params[i] == p)
                return true;
        return false;
    }
};

ThreadWalks& currentThreadWalks() noexcept;
} // namespace PluginParameterWalk

template <typename Fn>
void PluginParameter::callListeners (Fn&& f)
{
    auto& walks = PluginParameterWalk::currentThreadWalks();
    if (walks.depth < PluginParameterWalk::ThreadWalks::maxDepth)
        walks.params[walks.depth] = this;
    ++walks.depth;
    activeWalks.fetch_add (1);

    int i;
    {
        const juce::SpinLock::ScopedLockType sl (listenerLock);
        i = listeners.size() - 1;
    }

    while (i >= 0)
    {
        Listener* l = nullptr;
        {
            const juce::SpinLock::ScopedLockType sl (listenerLock);
            i = juce::jmin (i, listeners.size() - 1);
            if (i >= 0)
                l = listeners.getUnchecked (i);
        }
        if (l == nullptr)
            break;
        f (*l);
        --i;
    }

    activeWalks.fetch_sub (1);
    --walks.depth;
}
