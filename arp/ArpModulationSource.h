#pragma once

#include "core/RyxModulationSource.h"

/** One of the arpeggiator's two step-modulation lanes as a global modulation source ("Arp 1",
    "Arp 2"): its value moves to each step's target by a linear ramp (no ramp once prepared).
    The targets are written on the message thread and keep their 64 entries for life; the value
    is rendered on the audio thread by the matrices. */
class ArpModulationSource : public RyxModulationSource
{
public:
    ArpModulationSource (const juce::String& sourceName, const juce::String& sectionName)
        : RyxModulationSource (sourceName, sectionName, true)
    {
    }

    void renderBlock (float* output, int startSample, int numSamples) override
    {
        for (int i = startSample; i < startSample + numSamples; ++i)
            output[i] = smoothedValue.getNextValue();
    }

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothedValue;
    juce::Array<float> stepValues;
};
