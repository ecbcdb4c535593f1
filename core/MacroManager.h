#pragma once

#include <juce_core/juce_core.h>

/** The user-given names of the four macros (an empty name means none of its own) and the
    objects that follow them. Names change on the message thread: the editor, the state reader
    and the processor's constructor set them. */
class MacroManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void macroNameChanged (MacroManager* manager, int macroIndex,
                                       const juce::String& newName) = 0;
    };

    /** Stores the name (an index at or past the end appends it) and tells every listener, the
        last registered first; a listener may remove itself or others during its call. */
    void setMacroName (int index, const juce::String& name);
    juce::String getMacroName (int index) const { return names[index]; }
    int getNumNames() const { return names.size(); }

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }
    int getNumListeners() const { return listeners.size(); }

private:
    juce::Array<Listener*> listeners;
    juce::StringArray names;
};
