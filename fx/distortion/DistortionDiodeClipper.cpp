#include "fx/distortion/DistortionDiodeClipper.h"

#include <cmath>

namespace
{
constexpr double resistance = 2200.0; // ohm
constexpr double baseCapacitance = 1.0e-8; // farad; "Shape" adds up to 3e-8
constexpr double shapeCapacitance = 3.0e-8;
constexpr double thermalVoltage = 0.0453; // emission coefficient × thermal voltage
constexpr double saturationCurrent = 2.52e-9; // ampere
constexpr double tableRate = 44100.0;
constexpr double tableLimit = 122.184662;
constexpr int tableSize = DistortionDiodeClipper::tableSteps + 1;

/** The three tables of the spline: grid abscissae, solutions and slopes. */
struct SolutionTable
{
    std::array<float, tableSize> input{}, output{}, slope{};
    float minimum = 0.0f, maximum = 0.0f, step = 0.0f, inverseStep = 0.0f;

    SolutionTable()
    {
        // The BDF2 step at 44.1 kHz and 10 nF: V + c sinh (V / nVt) = -x with c = 2 Is R k / (1 + k).
        const double k = 2.0 / (tableRate * 3.0 * resistance * baseCapacitance);
        const double c = 2.0 * saturationCurrent * resistance * k / (1.0 + k);
        const double gridStep = 2.0 * tableLimit / DistortionDiodeClipper::tableSteps;

        minimum = (float) -tableLimit;
        maximum = (float) tableLimit;
        step = (float) gridStep;
        inverseStep = (float) (1.0 / gridStep);

        // Odd about the middle entry, which is exactly 0, so silence stays silent.
        std::array<double, tableSize> x{}, v{};
        for (int i = 0; i < tableSize; ++i)
        {
            x[(size_t) i] = (i - DistortionDiodeClipper::tableSteps / 2) * gridStep;
            v[(size_t) i] = i < DistortionDiodeClipper::tableSteps / 2 ? -solveExactly (x[(size_t) i], c)
                                                                       : solveExactly (-x[(size_t) i], c);
            input[(size_t) i] = (float) x[(size_t) i];
            output[(size_t) i] = (float) v[(size_t) i];
        }
        for (int i = 1; i < tableSize - 1; ++i)
            slope[(size_t) i] =
                (float) ((v[(size_t) i + 1] - v[(size_t) i - 1]) / (x[(size_t) i + 1] - x[(size_t) i - 1]));
    }

    /** V + c sinh (V / nVt) = target, which rises monotonically in V: Newton steps kept inside a
        shrinking bracket. */
    static double solveExactly (double target, double c)
    {
        if (target == 0.0)
            return 0.0;
        double lo = -2.0, hi = 2.0;
        // Both the linear term and the diode term alone bound the solution; start from the tighter.
        double v = target >= 0.0 ? juce::jmin (target, thermalVoltage * std::asinh (target / c))
                                 : juce::jmax (target, thermalVoltage * std::asinh (target / c));
        v = juce::jlimit (lo, hi, v);
        for (int n = 0; n < 100; ++n)
        {
            const double f = v + c * std::sinh (v / thermalVoltage) - target;
            if (f > 0.0)
                hi = v;
            else
                lo = v;
            const double slopeHere = 1.0 + c / thermalVoltage * std::cosh (v / thermalVoltage);
            double next = v - f / slopeHere;
            if (!(next > lo && next < hi))
                next = 0.5 * (lo + hi);
            if (std::abs (next - v) < 1.0e-15)
                return next;
            v = next;
        }
        return v;
    }
};

const SolutionTable& table()
{
    static const SolutionTable t;
    return t;
}
} // namespace

DistortionDiodeClipper::DistortionDiodeClipper()
    : DistortionModel ("Diode Clipper", "Analog Modeling", "DIODE",
                       {{{"HP", 0.0f, {}}, {"Tone", 0.5f, {}}, {"Shape", 0.0f, {}}}})
{
    table(); // solved once per process, never on the audio thread
    reset();
}

void DistortionDiodeClipper::reset()
{
    Distortion::reset();
    for (auto& c : channels)
        c = {};
}

juce::String DistortionDiodeClipper::getParameterText (int index, float value) const
{
    return index == 0 ? cutoffText (value) : percentText (value);
}

float DistortionDiodeClipper::solve (float p) noexcept
{
    const auto& t = table();
    if (p < t.minimum)
        return t.output.front();
    if (p > t.maximum)
        return t.output.back();

    // The interval that starts at or below p, counted from the middle entry (p = 0), so that a
    // grid point, silence above all, reads its own entry exactly.
    const int i = juce::jlimit (1, tableSteps, (int) std::floor (p * t.inverseStep) + tableSteps / 2 + 1);
    const float x0 = t.input[(size_t) i - 1];
    const float y0 = t.output[(size_t) i - 1], y1 = t.output[(size_t) i];
    const float d0 = t.slope[(size_t) i - 1], d1 = t.slope[(size_t) i];
    const float s = t.inverseStep;
    const float dx = p - x0;
    const float m = s * (y1 - y0);
    // The cubic Hermite spline through both grid points with their slopes.
    return y0 + dx * (d0 + dx * (s * (3.0f * m - 2.0f * d0 - d1) + dx * s * s * (d0 + d1 - 2.0f * m)));
}

void DistortionDiodeClipper::updateModelCoefficients()
{
    const double capacitance = baseCapacitance + getParameter (2) * shapeCapacitance;
    const double k = 2.0 / (sampleRate * 3.0 * resistance * capacitance);
    bdfCoefficient = (float) k;
    bdfScale = (float) (1.0 / (k + 1.0));
    highPass.setHighPass (cubicCutoff (getParameter (0)), sampleRate);
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionDiodeClipper::startCall() noexcept
{
    callDrive = drive.load (std::memory_order_acquire);
    combFactor = 2.0f * feedback.load (std::memory_order_acquire);
}
