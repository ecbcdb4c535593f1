/*
 * Sets the trapezoidal state-variable coefficients from the prewarped gain g = tan (pi fc / fs),
 * with damping sqrt 2 giving the Butterworth response.
 */
#include "fx/space/ButterworthSvf.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

void ButterworthSvf::setup (Kind kind, double cutoff, double sampleRate) noexcept
{
    const double g = std::tan (juce::MathConstants<double>::pi *
                               FxUnitHelpers::limitBelowNyquist (cutoff, sampleRate) / sampleRate);
    const double a = 1.0 / (1.0 + g * (g + (double) damping));
    a1 = (float) a;
    a2 = (float) (g * a);
    a3 = (float) (g * g * a);
    highPass = kind == Kind::highPass;
}
