#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The numeric controls of one equaliser band: frequency, Q and gain. Message thread. */
class OneFilterControlComp : public juce::Component,
                             public juce::Slider::Listener,
                             public juce::ChangeBroadcaster
{
public:
    OneFilterControlComp();
    ~OneFilterControlComp() override;

    void sliderValueChanged (juce::Slider*) override { sendChangeMessage(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneFilterControlComp)
};
