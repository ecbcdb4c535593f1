#pragma once

#include <juce_core/juce_core.h>

/** The listeners of one loaded table and the single delivery its loading thread makes to them.

    Registration and delivery take one recursive lock, so a listener may remove itself (or
    another) while it is told, and a listener registered just after the delivery is still told
    at once. A listener may therefore hear of the same table twice; the synthesiser tolerates
    that. Never call into this while holding a lock that a listener's callback takes. */
template <typename ListenerType>
class TableListenerList
{
public:
    void add (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    void remove (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeFirstMatchingValue (listener);
    }

    /** True once the loading thread has made its delivery (or skipped it because it was stopped). */
    bool hasDelivered() const
    {
        const juce::ScopedLock sl (lock);
        return delivered;
    }

    /** Tells every listener, the last registered first, while shouldStop answers false; when a
        callback removes listeners the walk goes on from the last index still valid. */
    template <typename Notify, typename ShouldStop>
    void deliver (Notify&& notify, ShouldStop&& shouldStop)
    {
        const juce::ScopedLock sl (lock);
        for (int i = listeners.size() - 1; i >= 0 && !shouldStop(); i = juce::jmin (i, listeners.size()) - 1)
            notify (*listeners.getUnchecked (i));
        delivered = true;
    }

    /** Registers the listener (once) and tells it at once when the delivery is already over. */
    template <typename Notify>
    void addAndNotifyIfDelivered (ListenerType* listener, Notify&& notify)
    {
        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
        if (delivered)
            notify (*listener);
    }

private:
    juce::CriticalSection lock;
    juce::Array<ListenerType*> listeners;
    bool delivered = false;
};
