#include "core/MacroManager.h"

void MacroManager::setMacroName (int index, const juce::String& name)
{
    if (index < 0)
        return;

    if (index < names.size())
        names.set (index, name);
    else
        names.add (name);

    // A listener may remove itself or others during its call: walk a copy and skip the ones
    // that are gone by the time their turn comes.
    const auto walk = listeners;
    for (int i = walk.size() - 1; i >= 0; --i)
        if (listeners.contains (walk.getUnchecked (i)))
            walk.getUnchecked (i)->macroNameChanged (this, index, name);
}
