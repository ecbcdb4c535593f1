#include "fx/space/SvfShelf.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double lowestCorner = 2.0;
}

void SvfShelf::setup (Kind kind, double cutoff, double q, double shelfGain, double sampleRate) noexcept
{
    const double hz = juce::jmax (lowestCorner, FxUnitHelpers::limitBelowNyquist (cutoff, sampleRate));
    const double a = std::sqrt (shelfGain); // the cookbook's A
    const double w = std::tan (juce::MathConstants<double>::pi * hz / sampleRate);
    const double damping = 1.0 / q;
    const double gg = kind == Kind::low ? w / std::sqrt (a) : w * std::sqrt (a);

    g = (float) gg;
    k = (float) damping;
    a1 = (float) (1.0 / (1.0 + gg * (gg + damping)));
    a2 = (float) (gg * a1);
    a3 = (float) (gg * a2);
    if (kind == Kind::low)
    {
        m0 = 1.0f;
        m1 = (float) (damping * (a - 1.0));
        m2 = (float) (a * a - 1.0);
    }
    else
    {
        m0 = (float) (a * a);
        m1 = (float) (damping * (1.0 - a) * a);
        m2 = (float) (1.0 - a * a);
    }
}

double SvfShelf::magnitudeAt (double hz, double sampleRate) const noexcept
{
    // The analogue prototype at the prewarped frequency: H = m0 + m1 g s / D + m2 g^2 / D,
    // D = s^2 + k g s + g^2, s = j tan (pi f / rate).
    const std::complex<double> s (0.0, std::tan (juce::MathConstants<double>::pi * hz / sampleRate));
    const double gg = g, kk = k;
    const auto d = s * s + kk * gg * s + gg * gg;
    return std::abs ((double) m0 + (double) m1 * gg * s / d + (double) m2 * gg * gg / d);
}
