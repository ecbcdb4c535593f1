#pragma once

#include "../EditorFixture.h"
#include "fx/FxTypes.h"
#include "fx/RyxFxProcessor.h"
#include "gui/fx/FxPageFactory.h"

/** A processor whose first insert slot holds the type under test, and the page the slot panel
    would show for it. */
class FxPageFixture : public EditorFixture
{
protected:
    FxModule& slot() { return *processor->fx->inserts[0]; }
    FxModuleParameters& controls() { return slot().parameters; }

    /** Puts the type in the slot and returns its page (null for a type without one). */
    std::unique_ptr<juce::AudioProcessorEditor> pageFor (int type)
    {
        slot().setFxType (type);
        if (slot().unit == nullptr)
            return nullptr;
        return createFxPage (*slot().unit, type);
    }

public:
    /** Puts the page on the desktop at the panel's size: its widgets poll only while showing. */
    static void show (juce::Component& page)
    {
        page.setBounds (0, 0, 352, 188);
        page.addToDesktop (0);
        page.setVisible (true);
    }

    template <typename T>
    static T* child (juce::Component& page, const juce::String& name)
    {
        for (auto* c : page.getChildren())
            if (c->getName() == name)
                return dynamic_cast<T*> (c);
        return nullptr;
    }

    static juce::StringArray childNames (juce::Component& page)
    {
        juce::StringArray names;
        for (auto* c : page.getChildren())
            names.add (c->getName());
        return names;
    }
};
