/*
 * Forwards macro renames to the show callback. A rename arrives either directly, when the thread
 * may touch components, or by storing the latest name per index under the lock and letting
 * showLater run showPending on the message thread.
 */
#include "gui/MacroNameFollower.h"

MacroNameFollower::MacroNameFollower (std::function<void (int, const juce::String&)> showName)
    : show (std::move (showName))
{
}

MacroNameFollower::~MacroNameFollower() = default;

void MacroNameFollower::nameChanged (int index, const juce::String& name)
{
    if (!juce::isPositiveAndBelow (index, numMacros))
        return;
    if (MessageThreadCall::mayTouchComponents())
    {
        show (index, name);
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        // A second rename of the same index before the flush overwrites the first.
        pendingNames[(size_t) index] = name;
        pending[(size_t) index] = true;
    }
    showLater.run();
}

void MacroNameFollower::showPending()
{
    for (int i = 0; i < numMacros; ++i)
    {
        juce::String name;
        {
            const juce::ScopedLock sl (lock);
            if (!pending[(size_t) i])
                continue;
            pending[(size_t) i] = false;
            name = pendingNames[(size_t) i];
        }
        // Called outside the lock, so a rename arriving meanwhile is not held up.
        show (i, name);
    }
}
