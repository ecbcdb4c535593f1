#pragma once

#include "synth/filters/FilterShaping.h"

/** The drive that follows the selected filter model: a triode stage (cathode integrator, plate
    and grid currents, 30 Hz DC blocker) between an inverting input gain and an output gain that
    both follow the drive. Up to 12 dB small signals keep their level; above it the level
    rises with the drive. Owned by SynthFilterBank; audio thread only. */
class FilterDriveStage
{
public:
    FilterDriveStage();

    /** Note start: returns the stage to its operating point and sets the time step and the DC
        blocker for the sample rate. */
    void prepare (float sampleRate);

    void setDrive (float newDriveDb);
    float getDrive() const noexcept { return drive; }

    void process (float* io, int numSamples) noexcept;

    /** process() on left here and on right in other, a stage at the same drive and rate, both
        at once. */
    void processPair (FilterDriveStage& other, float* left, float* right, int numSamples) noexcept;
    /** Whether other runs at the same drive and sample rate, as processPair() needs. */
    bool matches (const FilterDriveStage& other) const noexcept;

    /** Two matching stages in one register, lane 0 the left one and lane 1 the right, and
        optionally a second voice's two in lanes 2 and 3: a filter's two-channel loop runs step()
        on its output sample by sample, so the drive's chain from sample to sample runs beside
        the filter's instead of after it. */
    class Pair
    {
    public:
        /** Takes the stages' state; all of them match. */
        Pair (FilterDriveStage& left, FilterDriveStage& right, FilterDriveStage* secondLeft = nullptr,
              FilterDriveStage* secondRight = nullptr) noexcept;
        /** Gives the state back to the stages. */
        void finish() noexcept;

        /** processSample() in each lane, step for step; without a second pair lanes 2 and 3 are
            not used. */
        inline SimdFloat4 step (SimdFloat4 x) noexcept
        {
            using V = SimdFloat4;
            const auto u = pre * x;
            const auto current = plateI + gridI;

            cathode = keep * cathode + charge * current;

            const auto v = u - cathode;
            auto plate = V (200.0f) - V (100.0f) * FilterShaping::rationalTanh ((v + V (1.5f)) / V (2.0f));
            plate = V::select (V::lessThan (V(), v), plate * (V (1.0f) - V (0.006f) * v), plate);

            plateI = (V (supplyVoltage) - plate) * V (plateConductance);
            gridI = ((v - gridVoltage (v)) * V (gridConductance)) & V::greaterOrEqual (v, threshold);

            const auto w = b0 * plate + blocker;
            blocker = b1 * plate - a1 * w;
            return w * V (outputScale) * post;
        }

    private:
        FilterDriveStage* stages[4];
        SimdFloat4 cathode, plateI, gridI, blocker;
        SimdFloat4 keep, charge, pre, post, threshold, b0, b1, a1;
    };

private:
    // Circuit values the step needs: 300 V supply, 100 kΩ plate and 200 kΩ grid.
    static constexpr float supplyVoltage = 300.0f;
    static constexpr float plateConductance = 0.00001f;
    static constexpr float gridConductance = 0.000005f;
    static constexpr float outputScale = 0.005f;

    /** Grid voltage left after the grid current's drop, a fitted polynomial (float or SimdFloat4). */
    template <typename T>
    static T gridVoltage (T v) noexcept
    {
        const T v2 = v * v;
        const T v3 = v2 * v;
        return T (-0.22971919f) + T (0.02942225f) * v - T (0.00066971371f) * v2 + T (0.0000084239500f) * v3 -
               T (0.0000000000094496971f) * v3 * v3;
    }

    inline float processSample (float x) noexcept;

    float drive = 0.0f; // dB
    float preGain = 0.0f;
    float postGain = 0.0f;
    float cathodeVoltage = 0.0f;
    float cathodeKeep = 1.0f, cathodeCharge = 0.0f; // the cathode step's two factors
    float plateCurrent = 0.0f;
    float gridCurrent = 0.0f;
    float blockerA1 = 0.0f, blockerB0 = 0.0f, blockerB1 = 0.0f;
    float blockerState = 0.0f;
};
