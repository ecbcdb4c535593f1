#pragma once

#include "fx/distortion/Distortion.h"
#include "gui/widgets/ParamSlider.h"

/** A knob of the distortion page: it edits one slot control and shows the model's own text for
    it. Text types: 0 the drive in dB, 1 the feedback in percent, 2 the comb frequency, 3 to 5
    model parameters 1 to 3; anything else, or no model, shows no text. Message thread; the
    model's texts only format numbers. */
class DistFxSlider : public ParamSlider
{
public:
    enum TextType
    {
        decibels = 0,
        percent = 1,
        frequency = 2,
        firstModelParameter = 3
    };

    DistFxSlider (const juce::String& name, PluginParameter* control, const Distortion* model, int textType);
    ~DistFxSlider() override;

    juce::String getTextFromValue (double value) override;

    const Distortion* const model;
    const int textType;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistFxSlider)
};
