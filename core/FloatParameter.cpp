/*
 * Maps normalised values to plain ones and back through a power curve set by the skew, and
 * converts whole blocks of modulated values in place, with shortcuts for constant blocks and for
 * an unskewed curve. The stored value stays normalised. Updates smaller than a tiny threshold are
 * ignored, and setSkewForCentre renormalises the default so that the plain default stays put.
 */
#include "core/FloatParameter.h"

#include "platform/VectorOps.h"

#include <cmath>
#include <cstring>

namespace
{
// Normalised differences up to this count as no change, so updateValue stores nothing and returns
// false.
constexpr float changeThreshold = 1.0e-8f;
}

FloatParameter::FloatParameter (const juce::String& parameterID, const juce::String& parameterName,
                                const juce::String& unitLabel, float minimum, float maximum,
                                float defaultPlain)
    : PluginParameter (parameterID, parameterName, unitLabel, minimum, maximum),
      value (maximum != minimum ? (defaultPlain - minimum) / (maximum - minimum) : 0.0f)
{
    defaultValue = value.load();
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    return text.getFloatValue();
}

bool FloatParameter::updateValue (float normalisedValue)
{
    if (std::abs (normalisedValue - value.load()) <= changeThreshold)
        return false;
    value.store (normalisedValue);
    return true;
}

float FloatParameter::convertFrom0to1 (float x) const
{
    const float y = (x <= 0.0f || skew == 1.0f) ? x : std::exp (std::log (x) / skew);
    return minValue + (maxValue - minValue) * y;
}

float FloatParameter::convertTo0to1 (float v) const
{
    const float p = (v - minValue) / (maxValue - minValue);
    if (!std::isfinite (p)) // a range of one value, or NaN
        return 0.0f;
    // A fractional power of a value below the range would be NaN.
    return skew == 1.0f ? p : std::pow (juce::jmax (0.0f, p), skew);
}

void FloatParameter::setSkewForCentre (float centre)
{
    const float range = maxValue - minValue;
    if (range <= 0.0f)
        return;

    // Solves ((centre - min) / range)^skew = 0.5: for 0 to 100 with centre 10, skew = log 0.5 /
    // log 0.1 ≈ 0.301.
    const float newSkew = std::log (0.5f) / std::log ((centre - minValue) / range);
    if (newSkew == skew)
        return;

    // The plain default is taken under the old skew before the skew changes, then renormalised
    // under the new one.
    const float plainDefault = convertFrom0to1 (defaultValue);
    skew = newSkew;
    setDefaultValue (convertTo0to1 (plainDefault));
    value.store (defaultValue);
}

void FloatParameter::convertBlockFrom0to1 (float* data, int numSamples) const
{
    const float range = maxValue - minValue;
    // A minimum of 0 and a range of 1 make plain equal to normalised, so the block is left as it
    // is.
    if (minValue == 0.0f && range == 1.0f)
        return;

    // Equal ends only suggest a constant block; memcmp, or the minimum and maximum, confirm it
    // before one converted value fills the whole block.
    if (data[0] == data[numSamples - 1])
    {
        // One value repeated, the usual case, shows in a bytewise comparison with the block
        // shifted by a sample, which is cheaper than the range scan.
        if (numSamples < 2 || std::memcmp (data, data + 1, sizeof (float) * (size_t) (numSamples - 1)) == 0)
        {
            VectorOps::fill (data, convertFrom0to1 (data[0]), numSamples);
            return;
        }
        const auto minMax = VectorOps::findMinAndMax (data, numSamples);
        if (minMax.getStart() == minMax.getEnd())
        {
            VectorOps::fill (data, convertFrom0to1 (data[0]), numSamples);
            return;
        }
    }

    if (skew == 1.0f)
    {
        VectorOps::scale (data, range, numSamples);
        VectorOps::addScalar (data, minValue, numSamples);
        return;
    }

    const float inverseSkew = 1.0f / skew;
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = data[i];
        const float y = x > 0.0f ? std::exp (std::log (x) * inverseSkew) : x;
        data[i] = minValue + range * y;
    }
}
