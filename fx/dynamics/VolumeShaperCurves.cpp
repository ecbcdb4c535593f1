/*
 * Builds each volume-shaper table by sampling a monotone cubic through that shape's knot list for
 * entries 0..15871, then writing a raised-cosine fall into the rest. slopesThrough computes the
 * knot slopes once per table, and levelAt evaluates the Hermite segment at each entry's fraction
 * of the cycle.
 */
#include "fx/dynamics/VolumeShaperCurves.h"

#include <array>
#include <cmath>

namespace
{
struct Knot
{
    double fraction, level;
};

// Levels the rises pass through; a monotone cubic runs between them, flat at both ends.
// clang-format off
const std::vector<Knot> quarterKnots{{0.0, 0.0}, {0.125, 0.056}, {0.1875, 0.495}, {0.25, 1.0}, {0.3, 1.0}};
const std::vector<Knot> halfKnots{{0.0, 0.0}, {0.125, 0.02}, {0.1875, 0.08}, {0.25, 0.21}, {0.3125, 0.446},
                                  {0.375, 0.771}, {0.4375, 0.949}, {0.5, 1.0}, {0.55, 1.0}};
const std::vector<Knot> halfSharpKnots{{0.0, 0.0}, {0.125, 0.0}, {0.1875, 0.001}, {0.25, 0.013}, {0.3125, 0.13},
                                       {0.375, 0.677}, {0.4375, 0.952}, {0.5, 0.999}, {0.55, 1.0}};
// clang-format on

constexpr int lastFullEntry = 15871;
constexpr double endLevel = 0.006;

/** Monotone cubic (Fritsch-Carlson) slopes at the knots, zero at both ends. */
std::vector<double> slopesThrough (const std::vector<Knot>& knots)
{
    const size_t n = knots.size();
    std::vector<double> secant (n - 1), slope (n, 0.0);
    for (size_t k = 0; k + 1 < n; ++k)
        secant[k] = (knots[k + 1].level - knots[k].level) / (knots[k + 1].fraction - knots[k].fraction);
    for (size_t k = 1; k + 1 < n; ++k)
        slope[k] = secant[k - 1] * secant[k] <= 0.0 ? 0.0 : 0.5 * (secant[k - 1] + secant[k]);
    for (size_t k = 0; k + 1 < n; ++k)
    {
        if (secant[k] == 0.0)
        {
            // A flat segment, such as the hold from 0.25 to 0.3 in the quarter shape, zeros both
            // of its end slopes so the curve cannot overshoot 1.
            slope[k] = slope[k + 1] = 0.0;
            continue;
        }
        const double a = slope[k] / secant[k], b = slope[k + 1] / secant[k];
        const double norm = a * a + b * b;
        if (norm > 9.0) // keeps the segment monotone
        {
            // This scales both slopes back onto the circle of radius 3, the limit for a monotone
            // Hermite segment.
            const double t = 3.0 / std::sqrt (norm);
            slope[k] = t * a * secant[k];
            slope[k + 1] = t * b * secant[k];
        }
    }
    return slope;
}

double levelAt (const std::vector<Knot>& knots, const std::vector<double>& slopes, double x)
{
    if (x >= knots.back().fraction)
        return knots.back().level;
    size_t k = 0;
    // Because x is below the last fraction, k + 1 always stays inside the list; an x at 0 stays in
    // the first segment.
    while (x > knots[k + 1].fraction)
        ++k;
    const double h = knots[k + 1].fraction - knots[k].fraction;
    const double t = (x - knots[k].fraction) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * knots[k].level + (t3 - 2.0 * t2 + t) * h * slopes[k] +
           (-2.0 * t3 + 3.0 * t2) * knots[k + 1].level + (t3 - t2) * h * slopes[k + 1];
}
} // namespace

namespace VolumeShaperCurves
{
juce::StringArray names()
{
    return {"Quarter", "Half", "Half Sharp"};
}

std::vector<float> make (int shape)
{
    const auto& knots = shape == 1 ? halfKnots : shape == 2 ? halfSharpKnots : quarterKnots;
    const auto slopes = slopesThrough (knots);

    std::vector<float> table ((size_t) tableLength);
    // Entries near 15871 reach a fraction of about 0.969, past every last knot (0.55 at most), so
    // they hold level 1. jlimit keeps rounding within 0..1.
    for (int i = 0; i <= lastFullEntry; ++i)
        table[(size_t) i] =
            (float) juce::jlimit (0.0, 1.0, levelAt (knots, slopes, (double) i / tableLength));

    // A raised-cosine fall to the end level over the last 512 entries.
    const int fall = tableLength - 1 - lastFullEntry;
    for (int j = 1; j <= fall; ++j)
    {
        // u falls from near 1 at j = 1 to 0 at j = fall (512), so entry 16383 equals endLevel
        // exactly.
        const double u = 0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi * (double) j / fall));
        table[(size_t) (lastFullEntry + j)] = (float) (endLevel + (1.0 - endLevel) * u);
    }
    return table;
}
} // namespace VolumeShaperCurves
