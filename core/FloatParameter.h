#pragma once

#include "core/PluginParameter.h"

/** A continuous parameter, optionally on a skewed scale (plain = min + range * x^(1/skew)). */
class FloatParameter : public PluginParameter
{
public:
    FloatParameter (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                    float minimum, float maximum, float defaultPlain);

    float getValue() const override { return value.load(); }
    float getValueForText (const juce::String& text) const override;
    bool updateValue (float normalisedValue) override;
    float convertFrom0to1 (float normalisedValue) const override;
    float convertTo0to1 (float plainValue) const override;

    /** Makes the plain value centre sit at normalised 0.5; the plain default keeps its value and
        the current value returns to the default without telling the listeners. */
    void setSkewForCentre (float centre);
    float getSkew() const { return skew; }

    /** Converts a block of normalised values to plain values in place (numSamples >= 1). */
    void convertBlockFrom0to1 (float* data, int numSamples) const;

private:
    std::atomic<float> value;
    float skew = 1.0f;
};
