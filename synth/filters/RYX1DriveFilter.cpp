/*
 * Sets the LP + Drive low-pass corner and the saturator's amount.
 */
#include "synth/filters/RYX1DriveFilter.h"

RYX1DriveFilter::RYX1DriveFilter() : SynthFilterModel ("LP + Drive", "RYX 1 original filters")
{
}

void RYX1DriveFilter::reset()
{
    lowPass.reset();
    refreshCountdown = 0;
}

void RYX1DriveFilter::updateCoefficients()
{
    lowPass.setCutoff (cutoff, sampleRate);
    // The 0.01 offset keeps the drive above zero at zero resonance.
    drive = 2.0f * FilterShaping::normalisedResonance (resonance) + 0.01f;
}
