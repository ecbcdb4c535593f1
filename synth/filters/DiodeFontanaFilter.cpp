#include "synth/filters/DiodeFontanaFilter.h"

namespace
{
// Keeps g above its value for 20 Hz at 44.1 kHz whatever the sample rate.
constexpr float minNormalisedCutoff = 0.00090702949f; // 20 / 22050
} // namespace

DiodeFontanaFilter::DiodeFontanaFilter() : SynthFilterModel ("EMS VCS3", "Other filters")
{
}

void DiodeFontanaFilter::reset()
{
    previousInput = 0.0f;
    z0 = z1 = z2 = z3 = 0.0f;
    resonanceAmount.reset (FilterShaping::resonanceGlideLength (sampleRate));
    firstUpdatePending = true;
    refreshCountdown = 0;
}

void DiodeFontanaFilter::updateCoefficients()
{
    const float w = std::max (cutoff / sampleRate, minNormalisedCutoff);
    g = std::tan (FilterShaping::pi * w);
    resonanceAmount.setTargetValue ((resonance - 0.025f) * 7.0f / 39.975f + 0.5f);
}

void DiodeFontanaFilter::afterRefresh() noexcept
{
    // After a note start the resonance jumps to its first value instead of gliding.
    if (firstUpdatePending)
    {
        firstUpdatePending = false;
        resonanceAmount.reset (FilterShaping::resonanceGlideLength (sampleRate));
    }
}
