#include "synth/filters/FilterDriveStage.h"

#include "synth/filters/FilterShaping.h"

#include <algorithm>
#include <cmath>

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
constexpr float blockerCornerRadians = 94.24778f; // π × 30 Hz: the DC blocker's prewarped corner
constexpr float outputScale = 0.005f;
constexpr float unityDriveDb = 12.0f;

/** Grid voltage left after the grid current's drop, a fitted polynomial. */
float gridVoltage (float v)
{
    const float v2 = v * v;
    const float v3 = v2 * v;
    return -0.22971919f + 0.02942225f * v - 0.00066971371f * v2 + 0.0000084239500f * v3 -
           0.0000000000094496971f * v3 * v3;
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
    timeStep = 1.0f / sampleRate;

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

    // One midpoint step of the cathode capacitor's voltage.
    const float c = timeStep * cathodeElastance;
    const float half = cathodeVoltage + 0.5f * c * (current - cathodeConductance * cathodeVoltage);
    cathodeVoltage = cathodeVoltage + c * (current - cathodeConductance * half);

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
