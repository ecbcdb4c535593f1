#pragma once

#include "core/FloatParameterMod.h"

#include <cmath>

/** Shows its normalised value as a gain in decibels, floored at -50, directly followed by "dB". */
class DecibelsParameterMod : public FloatParameterMod
{
public:
    using FloatParameterMod::FloatParameterMod;

    juce::String getText (float x, int) const override
    {
        constexpr float floorDb = -50.0f;
        const float d = 20.0f * std::log10 (x);
        return juce::String (d > floorDb && x > 0.0f ? d : floorDb, 2) + "dB";
    }
};
