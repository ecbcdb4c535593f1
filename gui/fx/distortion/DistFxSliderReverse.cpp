/*
 * Mirrors a distortion knob's travel end to end while storing the same value an ordinary knob
 * would. The two mapping overrides flip the proportion. valueChanged writes the parameter from the
 * unflipped proportion, and timerCallback pulls the parameter back into the slider through the
 * flipped mapping.
 */
#include "gui/fx/distortion/DistFxSliderReverse.h"

#include "gui/widgets/ParameterEdit.h"

#include <cmath>

double DistFxSliderReverse::proportionOfLengthToValue (double proportion)
{
    return DistFxSlider::proportionOfLengthToValue (1.0 - proportion);
}

double DistFxSliderReverse::valueToProportionOfLength (double value)
{
    return 1.0 - DistFxSlider::valueToProportionOfLength (value);
}

void DistFxSliderReverse::valueChanged()
{
    // 1 - the mirrored proportion is the ordinary one: the control gets the same value as from
    // an ordinary knob.
    ParameterEdit::set (*parameter, (float) (1.0 - valueToProportionOfLength (getValue())), nullptr);
}

void DistFxSliderReverse::timerCallback()
{
    const float normalised = parameter->getValue();
    if (!std::isfinite (normalised))
        return;
    const double target = proportionOfLengthToValue (1.0 - (double) normalised);
    // Moves the slider only when it is off by more than a quarter step, or a millionth when
    // continuous, so the poll does not fight rounding.
    if (std::abs (target - getValue()) > juce::jmax (getInterval() * 0.25, 0.000001))
        setValue (target, juce::dontSendNotification);
}
