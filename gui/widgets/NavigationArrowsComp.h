#pragma once

#include "gui/widgets/StripImageButton.h"

/** Two skinned arrows beside a combo box: a click steps the box's selection one item back or
    forward with wrap-around (asynchronous notification, as a user's choice), then tells the
    listeners which arrow it was, so owners can step things that are not combo boxes. Message
    thread. */
class NavigationArrowsComp : public juce::Component, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void navigationArrowClicked (NavigationArrowsComp* arrows, bool left) = 0;
    };

    explicit NavigationArrowsComp (juce::Component* target);
    ~NavigationArrowsComp() override;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    void resized() override;
    void buttonClicked (juce::Button* clicked) override;

    /** The item index one step from selected (-1 for none) among n items, wrapping around. */
    static int steppedIndex (int selected, int delta, int n);

    juce::Array<Listener*> listeners;
    StripImageButton leftArrow{"navigationLeftArrow"};
    StripImageButton rightArrow{"navigationRightArrow"};
    juce::WeakReference<juce::Component> target;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavigationArrowsComp)
};
