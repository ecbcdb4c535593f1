#include "core/MacroManager.h"

void MacroManager::setMacroName (int index, const juce::String& name)
{
    if (index < 0)
        return;

    if (index < names.size())
        names.set (index, name);
    else
        names.add (name);

    for (int i = listeners.size() - 1; i >= 0; --i)
    {
        // A listener may have removed entries during the previous call.
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        listeners.getUnchecked (i)->macroNameChanged (this, index, name);
    }
}
