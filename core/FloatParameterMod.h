#pragma once

#include "core/FloatParameter.h"
#include "core/RyxModulationDestination.h"

#include <algorithm>

/** A continuous parameter that is also a modulation destination. Per-voice ones are one object
    whose buffer each voice's matrix fills in turn during that voice's render. */
class FloatParameterMod : public FloatParameter, public RyxModulationDestination
{
public:
    FloatParameterMod (const juce::String& parameterID, const juce::String& parameterName,
                       const juce::String& modulationName, const juce::String& modulationDisplayName,
                       const juce::String& unitLabel, bool perVoice, float minimum, float maximum,
                       float defaultPlain)
        : FloatParameter (parameterID, parameterName, unitLabel, minimum, maximum, defaultPlain),
          RyxModulationDestination (modulationName, modulationDisplayName, !perVoice)
    {
    }

    /** The normalised value at sample i of this block, modulation included (not clamped). */
    float getModulatedValue (int sample) const noexcept
    {
        return isModulated() ? getValue() + modulationBuffer.getSample (0, sample) : getValue();
    }

    /** This block's modulation at sample i; 0 when the parameter is not modulated. */
    float modulationAt (int sample) const noexcept
    {
        return isModulated() && sample < modulationBuffer.getNumSamples()
                   ? modulationBuffer.getSample (0, sample)
                   : 0.0f;
    }

    /** The normalised value plus the modulation at sample i, limited to 0 .. 1; a sum that is not
        a number (inf - inf) counts as 0, where jlimit would let it through. */
    float modulatedValueAt (int sample) const noexcept
    {
        return std::min (1.0f, std::max (0.0f, getValue() + modulationAt (sample)));
    }

    /** The same in plain units. */
    float modulatedPlainAt (int sample) const noexcept { return convertFrom0to1 (modulatedValueAt (sample)); }
};
