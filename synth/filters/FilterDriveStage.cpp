#include "synth/filters/FilterDriveStage.h"

#include "synth/filters/FilterShaping.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>

namespace
{
// Circuit values: 1 kΩ cathode resistor with 10 µF, 300 V supply, 100 kΩ plate and 200 kΩ grid.
constexpr float cathodeConductance = 0.001f;
constexpr float cathodeElastance = 100000.0f;
constexpr float supplyVoltage = 300.0f;
constexpr float plateConductance = 0.00001f;
constexpr float gridConductance = 0.000005f;

// The quiescent operating point: silence in gives (near) silence out from the first sample.
constexpr float restCathodeVoltage = 1.1655266f;
constexpr float restPlateCurrent = 0.0011655050f;
constexpr float restGridCurrent = 0.0f;
constexpr float restBlockerState = -183.0605f;

constexpr double gridConductionThreshold = -0.251096833179776;
/** The smallest float above the threshold: v > threshold in double is v >= this in float. */
const float gridConductionFloat = [] {
    const auto f = (float) gridConductionThreshold;
    return (double) f > gridConductionThreshold ? f : std::nextafter (f, 1.0f);
}();
constexpr float blockerCornerRadians = 94.24778f; // π × 30 Hz: the DC blocker's prewarped corner
constexpr float outputScale = 0.005f;
constexpr float unityDriveDb = 12.0f;

/** Grid voltage left after the grid current's drop, a fitted polynomial (float or SimdFloat4). */
template <typename T>
T gridVoltage (T v)
{
    const T v2 = v * v;
    const T v3 = v2 * v;
    return T (-0.22971919f) + T (0.02942225f) * v - T (0.00066971371f) * v2 + T (0.0000084239500f) * v3 -
           T (0.0000000000094496971f) * v3 * v3;
}
} // namespace

FilterDriveStage::FilterDriveStage()
{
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
    const float cg = c * cathodeConductance;
    cathodeKeep = 1.0f - cg + 0.5f * cg * cg;
    cathodeCharge = c * (1.0f - 0.5f * cg);

    const float t = std::tan (blockerCornerRadians / sampleRate);
    blockerA1 = (t - 1.0f) / (t + 1.0f);
    blockerB0 = 1.0f / (1.0f + t);
    blockerB1 = -blockerB0;
}

void FilterDriveStage::setDrive (float newDriveDb)
{
    drive = newDriveDb;
    preGain = -std::pow (10.0f, drive / 20.0f);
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
    return preGain == other.preGain && postGain == other.postGain && cathodeKeep == other.cathodeKeep &&
           cathodeCharge == other.cathodeCharge && blockerA1 == other.blockerA1 &&
           blockerB0 == other.blockerB0 && blockerB1 == other.blockerB1;
}

void FilterDriveStage::processPair (FilterDriveStage& other, float* left, float* right,
                                    int numSamples) noexcept
{
    using V = SimdFloat4;
    jassert (matches (other));

    // Lane 0 is this stage, lane 1 the other; processSample() step for step in each lane.
    auto cathode = V::set (cathodeVoltage, other.cathodeVoltage, restCathodeVoltage, restCathodeVoltage);
    auto plateI = V::set (plateCurrent, other.plateCurrent, restPlateCurrent, restPlateCurrent);
    auto gridI = V::set (gridCurrent, other.gridCurrent, 0.0f, 0.0f);
    auto blocker = V::set (blockerState, other.blockerState, restBlockerState, restBlockerState);

    const V keep (cathodeKeep), charge (cathodeCharge), pre (preGain), zero;
    const V half (0.5f), offset (1.5f), two (2.0f), hundred (100.0f), twoHundred (200.0f), one (1.0f),
        bend (0.006f), supply (supplyVoltage), plateG (plateConductance), gridG (gridConductance),
        threshold (gridConductionFloat), b0 (blockerB0), b1 (blockerB1), a1 (blockerA1),
        outGain (outputScale), post (postGain);
    alignas (16) float out[4];

    for (int i = 0; i < numSamples; ++i)
    {
        const auto u = pre * V::set (left[i], right[i], 0.0f, 0.0f);
        const auto current = plateI + gridI;

        cathode = keep * cathode + charge * current;

        const auto v = u - cathode;
        auto plate = twoHundred - hundred * FilterShaping::rationalTanh ((v + offset) / two);
        plate = V::select (V::lessThan (zero, v), plate * (one - bend * v), plate);

        plateI = (supply - plate) * plateG;
        gridI = ((v - gridVoltage (v)) * gridG) & V::greaterOrEqual (v, threshold);

        const auto w = b0 * plate + blocker;
        blocker = b1 * plate - a1 * w;
        (w * outGain * post).store (out);
        left[i] = out[0];
        right[i] = out[1];
    }

    alignas (16) float lanes[4];
    auto storeTo = [&lanes] (V v, float& mine, float& theirs) {
        v.store (lanes);
        mine = lanes[0];
        theirs = lanes[1];
    };
    storeTo (cathode, cathodeVoltage, other.cathodeVoltage);
    storeTo (plateI, plateCurrent, other.plateCurrent);
    storeTo (gridI, gridCurrent, other.gridCurrent);
    storeTo (blocker, blockerState, other.blockerState);
}
