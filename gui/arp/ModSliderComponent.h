#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The arpeggiator's row of per-step value bars. It keeps the value text of the step under the
    pointer for the editor's control info line. Message thread. */
class ModSliderComponent : public juce::Component
{
public:
    ModSliderComponent();
    ~ModSliderComponent() override;

    /** The value of the step under the pointer, as the info line shows it. */
    juce::String infoText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSliderComponent)
};
