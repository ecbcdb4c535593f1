#pragma once

#include "core/FloatParameter.h"
#include "core/RyxModulationDestination.h"

/** A continuous parameter that is also a modulation destination. Per-voice ones are one object
    whose buffer each voice's matrix fills in turn during that voice's render. */
class FloatParameterMod : public FloatParameter, public RyxModulationDestination
{
public:
    FloatParameterMod (const juce::String& parameterID, const juce::String& name,
                       const juce::String& modulationName, const juce::String& modulationDisplayName,
                       const juce::String& unitLabel, bool perVoice, float minimum, float maximum, float defaultPlain)
        : FloatParameter (parameterID, name, unitLabel, minimum, maximum, defaultPlain),
          RyxModulationDestination (modulationName, modulationDisplayName, ! perVoice)
    {
    }

    /** The normalised value at sample i of this block, modulation included (not clamped). */
    float getModulatedValue (int sample) const noexcept
    {
        return isModulated() ? getValue() + modulationBuffer.getSample (0, sample) : getValue();
    }
};
