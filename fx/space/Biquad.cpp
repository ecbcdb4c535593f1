/*
 * Designs the coefficient sets that Biquad sections run. High-pass and low-pass first keep the
 * cutoff below Nyquist, then pass it to SpinLockedBiquad's designs. The peak comes from JUCE's IIR
 * array coefficients, normalised to a0 = 1. The all-pass is worked out here. Peak and all-pass
 * centres go through corner, which also holds them at 2 Hz or above.
 */
#include "fx/space/Biquad.h"

#include "fx/FxUnitHelpers.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<double>;

// Floor for the peak and all-pass centres: it keeps w above zero, so allPass never divides by a
// zero sin w.
constexpr double lowestCorner = 2.0;

/** {b0, b1, b2, a0, a1, a2} normalised to a0 = 1. */
Biquad::Coefficients normalised (const std::array<double, 6>& raw) noexcept
{
    // Each kept coefficient is divided by a0 so processSample can leave it out; the result holds
    // b0, b1, b2, a1, a2 and drops a0.
    const double a0 = raw[3];
    return {(float) (raw[0] / a0), (float) (raw[1] / a0), (float) (raw[2] / a0), (float) (raw[4] / a0),
            (float) (raw[5] / a0)};
}

double corner (double hz, double sampleRate) noexcept
{
    return juce::jmax (lowestCorner, FxUnitHelpers::limitBelowNyquist (hz, sampleRate));
}
} // namespace

Biquad::Coefficients Biquad::highPass (double cutoff, double sampleRate) noexcept
{
    return SpinLockedBiquad::highPass (FxUnitHelpers::limitBelowNyquist (cutoff, sampleRate), sampleRate);
}

Biquad::Coefficients Biquad::lowPass (double cutoff, double sampleRate) noexcept
{
    return SpinLockedBiquad::lowPass (FxUnitHelpers::limitBelowNyquist (cutoff, sampleRate), sampleRate);
}

Biquad::Coefficients Biquad::peak (double centre, double q, double peakGain, double sampleRate) noexcept
{
    return normalised (Design::makePeakFilter (sampleRate, corner (centre, sampleRate), q, peakGain));
}

Biquad::Coefficients Biquad::allPass (double centre, double octaves, double sampleRate) noexcept
{
    const double w = juce::MathConstants<double>::twoPi * corner (centre, sampleRate) / sampleRate;
    const double s = std::sin (w), c = std::cos (w);
    // The bandwidth form of alpha: sin w * sinh (ln 2 / 2 * octaves * w / sin w).
    const double alpha = s * std::sinh (0.5 * std::log (2.0) * octaves * w / s);
    const double a0 = 1.0 + alpha;
    const auto b0 = (float) ((1.0 - alpha) / a0), b1 = (float) (-2.0 * c / a0);
    // An all-pass numerator mirrors its denominator: b2 = (1 + alpha) / a0 = 1, b1 equals a1, and
    // b0 equals a2.
    return {b0, b1, 1.0f, b1, b0};
}
