#pragma once

#include "gui/widgets/StripImageButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Stacks panels from the bottom up inside its bounds and shows one of them, or all of them while
    its show-all button is on. It does not own the panels (their owner deletes them first) and
    holds them through safe pointers, so a deleted panel counts as hidden. It takes no clicks
    itself, shows itself while any panel shows and hides itself when none does. The skin gives
    the two backgrounds and the button their images and bounds by name. Message thread. */
class ComponentsVerticalStack : public juce::Component,
                                public juce::ComponentListener,
                                public juce::Button::Listener
{
public:
    /** The share of the stack's height each panel takes. */
    static constexpr float defaultHeightFraction = 0.482f;

    ComponentsVerticalStack();
    ~ComponentsVerticalStack() override;

    /** Appends a panel, hidden, and listens to its visibility. */
    void addComponent (juce::Component* panel);
    /** Shows the panel at index and hides the others (but a remembered one); an index out of
        range hides them all. */
    void showComponent (int index);

    void visibilityChanged() override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void componentVisibilityChanged (juce::Component& component) override;

    int getNumPanels() const { return panels.size(); }
    juce::Component* getRememberedPanel() const { return rememberedPanel; }

    juce::ImageComponent largeBackground{"ArpCmdComboBackground"};
    juce::ImageComponent smallBackground{"ArpCmdComboBackgroundSmall"};
    StripImageButton showAllButton{"showAllButton"};

private:
    void showBackground (bool allShown);

    juce::Array<juce::Component::SafePointer<juce::Component>> panels;
    juce::Array<float> heightFractions;
    juce::Component* rememberedPanel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentsVerticalStack)
};
