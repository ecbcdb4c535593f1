#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One value box of an equaliser band: the number, dragged vertically or typed, between two arrows
    that step it by the slider's interval. Message thread. */
class EqNumberBox : public juce::Component, public juce::Button::Listener
{
public:
    EqNumberBox();
    ~EqNumberBox() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** The number in the colour (a little translucent, full while hovered) and the arrows in it:
        half transparent at rest, full under the mouse and pressed, dark grey when disabled. */
    void setColours (juce::Colour colour);

    juce::Slider slider;
    juce::DrawableButton leftArrow{"left Arrow Button", juce::DrawableButton::ImageFitted};
    juce::DrawableButton rightArrow{"right Arrow Button", juce::DrawableButton::ImageFitted};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqNumberBox)
};
