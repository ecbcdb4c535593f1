/*
 * Runs the triode drive. prepare() sets the cathode voltage, both currents and the blocker to
 * their rest values and derives the cathode step and DC blocker factors from the sample rate.
 * setDrive() derives the inverting input gain and the output gain. processSample() advances the
 * cathode, then plate and grid, then the blocker, one sample at a time. processPair() steps two
 * matching stages in the lanes of one Pair and writes their state back through finish().
 */
#include "synth/filters/FilterDriveStage.h"

#include "synth/filters/FilterShaping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <juce_core/juce_core.h>

namespace
{
// The cathode: a 1 kΩ resistor with 10 µF.
constexpr float cathodeConductance = 0.001f;
// The inverse of 10 µF, so this over the sample rate is the step's Δt/C.
constexpr float cathodeElastance = 100000.0f;

constexpr float restGridCurrent = 0.0f;

// At or below this grid-to-cathode voltage the grid draws no current.
constexpr double gridConductionThreshold = -0.251096833179776;
constexpr float blockerCornerRadians = 94.24778f; // π × 30 Hz: the DC blocker's prewarped corner
constexpr float unityDriveDb = 12.0f;
} // namespace

// v > threshold in double is v >= this in float.
const float FilterDriveStage::gridConductionFloat = [] {
    const auto f = (float) gridConductionThreshold;
    // If rounding landed at or below the threshold, the next float up is the first one that passes
    // the double test, so the lanes' >= matches processSample's >.
    return (double) f > gridConductionThreshold ? f : std::nextafter (f, 1.0f);
}();

FilterDriveStage::FilterDriveStage()
{
    // Gives defined gains before any setDrive() call: at 0 dB preGain is −1 and postGain
    // 10^(12/20) ≈ 3.98.
    setDrive (0.0f);
}

void FilterDriveStage::prepare (float sampleRate)
{
    cathodeVoltage = restCathodeVoltage;
    plateCurrent = restPlateCurrent;
    gridCurrent = restGridCurrent;
    blockerState = restBlockerState;

    // The midpoint step v' = v + c (i − G (v + c/2 (i − G v))) with c = Δt/C is linear in v and i:
    // v' = (1 − cG + (cG)²/2) v + c (1 − cG/2) i.
    const float c = cathodeElastance / sampleRate;
    // At 44.1 kHz, c ≈ 2.268, cg ≈ 0.002268, keep ≈ 0.99773 and charge ≈ 2.2654.
    const float cg = c * cathodeConductance;
    cathodeKeep = 1.0f - cg + 0.5f * cg * cg;
    cathodeCharge = c * (1.0f - 0.5f * cg);

    // Bilinear one-pole high-pass, H(z) = b0 (1 − z^−1) / (1 + a1 z^−1); at 44.1 kHz t ≈ 0.002137.
    const float t = std::tan (blockerCornerRadians / sampleRate);
    blockerA1 = (t - 1.0f) / (t + 1.0f);
    blockerB0 = 1.0f / (1.0f + t);
    blockerB1 = -blockerB0;
}

void FilterDriveStage::setDrive (float newDriveDb)
{
    drive = newDriveDb;
    preGain = -std::pow (10.0f, drive / 20.0f);
    // At 6 dB, preGain ≈ −1.995 and postGain ≈ 1.995, so small signals keep their level; from 12
    // dB up postGain stays at 1.
    postGain = std::max (std::pow (10.0f, (unityDriveDb - drive) / 20.0f), 1.0f);
}

inline float FilterDriveStage::processSample (float x) noexcept
{
    const float u = preGain * x;
    const float current = plateCurrent + gridCurrent;

    // One midpoint step of the cathode capacitor's voltage, folded into two products.
    cathodeVoltage = cathodeKeep * cathodeVoltage + cathodeCharge * current;

    const float v = u - cathodeVoltage; // grid to cathode
    float plate = 200.0f - 100.0f * FilterShaping::rationalTanh ((v + 1.5f) / 2.0f);

    if (v > 0.0f)
        plate *= 1.0f - 0.006f * v;

    plateCurrent = (supplyVoltage - plate) * plateConductance;
    // Compared in double, like gridConductionFloat, so this and the lanes' test agree.
    gridCurrent = (double) v > gridConductionThreshold ? (v - gridVoltage (v)) * gridConductance : 0.0f;

    const float w = blockerB0 * plate + blockerState;
    blockerState = blockerB1 * plate - blockerA1 * w;
    return w * outputScale * postGain;
}

void FilterDriveStage::process (float* io, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        io[i] = processSample (io[i]);
}

bool FilterDriveStage::matches (const FilterDriveStage& other) const noexcept
{
    // Exact equality holds for stages whose drive and sample rate gave the same derived values.
    return preGain == other.preGain && postGain == other.postGain && cathodeKeep == other.cathodeKeep &&
           cathodeCharge == other.cathodeCharge && blockerA1 == other.blockerA1 &&
           blockerB0 == other.blockerB0 && blockerB1 == other.blockerB1;
}

void FilterDriveStage::processPair (FilterDriveStage& other, float* left, float* right,
                                    int numSamples) noexcept
{
    Pair pair (*this, other);
    // Only lanes 0 and 1 are read back; lanes 2 and 3 take zeros.
    alignas (16) float out[4];
    for (int i = 0; i < numSamples; ++i)
    {
        pair.step (SimdFloat4::set (left[i], right[i], 0.0f, 0.0f)).store (out);
        left[i] = out[0];
        right[i] = out[1];
    }
    // Without this the stages keep the state they had before the block.
    pair.finish();
}

FilterDriveStage::Pair::Pair (FilterDriveStage& left, FilterDriveStage& right, FilterDriveStage* secondLeft,
                              FilterDriveStage* secondRight) noexcept
    : Lanes (std::array<FilterDriveStage*, 4>{&left, &right, secondLeft, secondRight}.data())
{
    jassert (left.matches (right));
    jassert ((secondLeft == nullptr) == (secondRight == nullptr));
    jassert (secondLeft == nullptr || (left.matches (*secondLeft) && left.matches (*secondRight)));
}
