/*
 * Sets the low-pass corner, the 10 Hz DC coefficient and the shaper's drive for LP + Distortion.
 */
#include "synth/filters/RYX1DistFilter.h"

RYX1DistFilter::RYX1DistFilter() : SynthFilterModel ("LP + Distortion", "RYX 1 original filters")
{
}

void RYX1DistFilter::reset()
{
    lowPass.reset();
    dc = 0.0f;
    refreshCountdown = 0;
}

void RYX1DistFilter::updateCoefficients()
{
    lowPass.setCutoff (cutoff, sampleRate);
    dcCoefficient = FilterShaping::onePoleCoefficient (10.0f, sampleRate);
    inputGain = 7.0f * FilterShaping::normalisedResonance (resonance) + 1.0f;
    // The compensation falls as the drive rises. With inputGain = 1 it is 1, and with inputGain =
    // 8 it is 8/15.
    outputCompensation = 8.0f / (inputGain + 7.0f);
}
