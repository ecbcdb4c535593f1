#include "core/RyxModulationSourceValue.h"

#include "platform/VectorOps.h"

void RyxModulationSourceValue::renderBlock (float* output, int startSample, int numSamples)
{
    float* p = output + startSample;
    if (samplesRemaining < 1)
    {
        VectorOps::fill (p, targetValue, numSamples);
        return;
    }

    const int k = juce::jmin (samplesRemaining, numSamples);
    for (int i = 0; i < k; ++i)
    {
        p[i] = currentValue;
        currentValue += increment;
    }
    samplesRemaining -= k;
    // The ramp ends on the target exactly, whatever rounding left in the current value.
    if (samplesRemaining == 0)
        currentValue = targetValue;
    VectorOps::fill (p + k, targetValue, numSamples - k);
}
