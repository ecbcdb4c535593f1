#pragma once

#include "core/FloatParameterMod.h"

/** A modulatable parameter whose value is a fraction but reads as a percentage: the plain value
    times 100 with two decimals, a blank and the label (0.5 reads "50.00 %"). */
class FloatParameterPercentage : public FloatParameterMod
{
public:
    using FloatParameterMod::FloatParameterMod;

    juce::String getText (float x, int) const override
    {
        return juce::String ((double) convertFrom0to1 (x) * 100.0, 2) + " " + getLabel();
    }
};
