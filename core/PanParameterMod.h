#pragma once

#include "core/FloatParameterMod.h"

/** Shows its normalised value on the MIDI pan scale: x * 127 - 64 with one decimal. */
class PanParameterMod : public FloatParameterMod
{
public:
    using FloatParameterMod::FloatParameterMod;

    juce::String getText (float x, int) const override
    {
        return juce::String (x * 127.0f - 64.0f, 1) + " " + getLabel();
    }
};
