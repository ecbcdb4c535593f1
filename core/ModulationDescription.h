#pragma once

#include <juce_events/juce_events.h>

/** What both ends of a modulation connection share: the name matrix rows store, the name menus
    show, and whether the end exists once for the instrument (global) or once per voice.
    A change message tells menus that the display name changed (message thread). */
class ModulationDescription : public juce::ChangeBroadcaster
{
public:
    ModulationDescription (const juce::String& nameToUse, const juce::String& displayNameToUse, bool global)
        : name (nameToUse), displayName (displayNameToUse), isGlobal (global)
    {
    }
    ~ModulationDescription() override = default;

    /** A voice matrix renders a global source itself only when this is true. */
    virtual bool isRenderedPerVoice() const { return false; }

    void setDisplayName (const juce::String& newName)
    {
        if (newName == displayName)
            return;
        displayName = newName;
        sendChangeMessage();
    }

    juce::String name;
    juce::String displayName;
    bool isGlobal;
};
