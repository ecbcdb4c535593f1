/*
 * Computes Butterworth high-pass and low-pass coefficients with the corner capped below Nyquist,
 * and runs the biquad with every coefficient and state access under the one spin lock. Until
 * setCoefficients() first runs, filtering passes samples through unchanged.
 */
#include "synth/filters/SpinLockedBiquad.h"

#include <cmath>

namespace
{
/** A corner at or above Nyquist has no stable bilinear filter (its tangent turns negative), so it
    is held just below it, where an open filter sits; so is a corner that is not a number. */
constexpr double maxCornerShare = 0.499;

double belowNyquist (double cutoff, double sampleRate) noexcept
{
    const auto top = maxCornerShare * sampleRate;
    return cutoff < top ? cutoff : top;
}
} // namespace

SpinLockedBiquad::Coefficients SpinLockedBiquad::highPass (double cutoff, double sampleRate) noexcept
{
    // k = tan(π·fc/fs) is the bilinear prewarp. At fc = fs/4, k = 1 and norm = 1/(2 + √2) ≈ 0.293,
    // which gives b1 ≈ -0.586, a1 = 0 and a2 ≈ 0.172.
    const auto k =
        std::tan (juce::MathConstants<double>::pi * belowNyquist (cutoff, sampleRate) / sampleRate);
    const auto k2 = k * k;
    const auto norm = 1.0 / (1.0 + juce::MathConstants<double>::sqrt2 * k + k2);

    Coefficients result;
    result.b0 = (float) norm;
    result.b1 = (float) (-2.0 * norm);
    result.b2 = (float) norm;
    result.a1 = (float) (2.0 * (k2 - 1.0) * norm);
    result.a2 = (float) ((1.0 - juce::MathConstants<double>::sqrt2 * k + k2) * norm);
    return result;
}

SpinLockedBiquad::Coefficients SpinLockedBiquad::lowPass (double cutoff, double sampleRate) noexcept
{
    // The low-pass uses c = 1/tan, the reciprocal of the high-pass's k, with the same norm shape;
    // a1's sign flips because (1 - c²) replaces (k² - 1).
    const auto c =
        1.0 / std::tan (juce::MathConstants<double>::pi * belowNyquist (cutoff, sampleRate) / sampleRate);
    const auto c2 = c * c;
    const auto norm = 1.0 / (1.0 + juce::MathConstants<double>::sqrt2 * c + c2);

    Coefficients result;
    result.b0 = (float) norm;
    result.b1 = (float) (2.0 * norm);
    result.b2 = (float) norm;
    result.a1 = (float) (2.0 * (1.0 - c2) * norm);
    result.a2 = (float) ((1.0 - juce::MathConstants<double>::sqrt2 * c + c2) * norm);
    return result;
}

void SpinLockedBiquad::setCoefficients (const Coefficients& newCoefficients) noexcept
{
    // Under the lock, a block being filtered never sees half of a new set; z1 and z2 are kept
    // across the change.
    const juce::SpinLock::ScopedLockType sl (lock);
    c = newCoefficients;
    made = true;
}

void SpinLockedBiquad::clearState() noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    z1 = z2 = 0.0f;
}

void SpinLockedBiquad::process (float* io, int numSamples) noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    if (!made)
        return;
    for (int i = 0; i < numSamples; ++i)
        io[i] = step (io[i]);
}

float SpinLockedBiquad::processSample (float x) noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return made ? step (x) : x;
}
