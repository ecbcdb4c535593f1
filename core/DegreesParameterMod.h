#pragma once

#include "core/FloatParameterMod.h"

/** Shows its normalised value as degrees: x * 180 with two decimals, a space and the label. */
class DegreesParameterMod : public FloatParameterMod
{
public:
    using FloatParameterMod::FloatParameterMod;

    juce::String getText (float x, int) const override
    {
        return juce::String (x * 180.0f, 2) + " " + getLabel();
    }
};
