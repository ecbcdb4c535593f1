#include "gui/fx/distortion/DistFxSlider.h"

DistFxSlider::DistFxSlider (const juce::String& name, PluginParameter* control, const Distortion* m, int type)
    : ParamSlider (control, RotaryVerticalDrag, NoTextBox, nullptr), model (m), textType (type)
{
    setName (name);
    // The model writes its own units into its texts.
    setTextValueSuffix ({});
}

DistFxSlider::~DistFxSlider() = default;

juce::String DistFxSlider::getTextFromValue (double value)
{
    // Without a model (an index the factory never builds) the knobs stay blank.
    if (model == nullptr)
        return {};
    const auto v = (float) value;
    if (textType == percent)
        return juce::String (v * 100.0f, 2) + " %";
    if (textType == decibels)
        return model->getDecibelText (v);
    if (textType == frequency)
        return model->getFrequencyText (v);
    const int index = textType - firstModelParameter;
    if (juce::isPositiveAndBelow (index, Distortion::numParameters))
        return model->getParameterText (index, v);
    return {};
}
