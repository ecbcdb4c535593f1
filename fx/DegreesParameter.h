#pragma once

#include "core/FloatParameter.h"

/** A float parameter shown in degrees: its normalised value times 180, with two decimals, a
    blank and the label, whatever its own range. */
class DegreesParameter : public FloatParameter
{
public:
    using FloatParameter::FloatParameter;

    juce::String getText (float normalisedValue, int) const override
    {
        return juce::String (normalisedValue * 180.0f, 2) + " " + getLabel();
    }
};
