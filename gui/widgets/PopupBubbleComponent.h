#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A speech bubble with one line of text beside the control that owns it (a value being dragged).
    The owner writes font and text, places it with the framework's positioning and shows it;
    hidden, it has no size and draws nothing. Message thread. */
class PopupBubbleComponent : public juce::BubbleComponent
{
public:
    explicit PopupBubbleComponent (juce::Component& owner);

    void visibilityChanged() override;
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

    juce::Component& owner;
    juce::Font font;
    juce::String text;
    bool isShown = false;
};
