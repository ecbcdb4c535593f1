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

    /** Stages in the lanes of a register of V, stepped together: a filter's lane loop runs
        step() on its output sample by sample, so the drive's chain from sample to sample runs
        beside the filter's instead of after it. Each lane keeps its own stage's settings. Always
        inlined, as FilterLanes. */
    template <typename V>
    class Lanes
    {
    public:
        /** Takes the state of stages[0 .. V::width - 1]; a null lane runs from rest with the
            first stage's settings, and nothing of it is kept. */
        RYX_ALWAYS_INLINE explicit Lanes (FilterDriveStage* const* laneStages) noexcept
        {
            for (int l = 0; l < width; ++l)
                stages[l] = laneStages[l];
            cathode = state (&FilterDriveStage::cathodeVoltage, restCathodeVoltage);
            plateI = state (&FilterDriveStage::plateCurrent, restPlateCurrent);
            gridI = state (&FilterDriveStage::gridCurrent, 0.0f);
            blocker = state (&FilterDriveStage::blockerState, restBlockerState);

            keep = setting (&FilterDriveStage::cathodeKeep);
            charge = setting (&FilterDriveStage::cathodeCharge);
            pre = setting (&FilterDriveStage::preGain);
            post = setting (&FilterDriveStage::postGain);
            threshold = V (gridConductionFloat);
            b0 = setting (&FilterDriveStage::blockerB0);
            b1 = setting (&FilterDriveStage::blockerB1);
            a1 = setting (&FilterDriveStage::blockerA1);
        }

        /** Gives the state back to the stages. */
        RYX_ALWAYS_INLINE void finish() noexcept
        {
            alignas (32) float values[(size_t) width];
            auto storeTo = [&] (const V& v, float FilterDriveStage::*member) RYX_ALWAYS_INLINE {
                v.store (values);
                for (int l = 0; l < width; ++l)
                    if (stages[l] != nullptr)
                        stages[l]->*member = values[l];
            };
            storeTo (cathode, &FilterDriveStage::cathodeVoltage);
            storeTo (plateI, &FilterDriveStage::plateCurrent);
            storeTo (gridI, &FilterDriveStage::gridCurrent);
            storeTo (blocker, &FilterDriveStage::blockerState);
        }

        /** processSample() in each lane, step for step. */
        RYX_ALWAYS_INLINE V step (const V& x) noexcept
        {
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
        static constexpr int width = V::width;

        /** A state variable of each lane's stage, rest in a null lane. */
        RYX_ALWAYS_INLINE V state (float FilterDriveStage::*member, float rest) const noexcept
        {
            alignas (32) float values[(size_t) width];
            for (int l = 0; l < width; ++l)
                values[l] = stages[l] != nullptr ? stages[l]->*member : rest;
            return V::load (values);
        }

        /** A setting of each lane's stage, the first stage's in a null lane. */
        RYX_ALWAYS_INLINE V setting (float FilterDriveStage::*member) const noexcept
        {
            alignas (32) float values[(size_t) width];
            for (int l = 0; l < width; ++l)
                values[l] = (stages[l] != nullptr ? stages[l] : stages[0])->*member;
            return V::load (values);
        }

        FilterDriveStage* stages[(size_t) width];
        V cathode, plateI, gridI, blocker;
        V keep, charge, pre, post, threshold, b0, b1, a1;
    };

    /** Two matching stages in one register, lane 0 the left one and lane 1 the right, and
        optionally a second voice's two in lanes 2 and 3. */
    class Pair : public Lanes<SimdFloat4>
    {
    public:
        /** Takes the stages' state; all of them match. Without a second pair lanes 2 and 3 are
            not used. */
        Pair (FilterDriveStage& left, FilterDriveStage& right, FilterDriveStage* secondLeft = nullptr,
              FilterDriveStage* secondRight = nullptr) noexcept;
    };

private:
    // Circuit values the step needs: 300 V supply, 100 kΩ plate and 200 kΩ grid.
    static constexpr float supplyVoltage = 300.0f;
    static constexpr float plateConductance = 0.00001f;
    static constexpr float gridConductance = 0.000005f;
    static constexpr float outputScale = 0.005f;

    // The quiescent operating point: silence in gives (near) silence out from the first sample.
    static constexpr float restCathodeVoltage = 1.1655266f;
    static constexpr float restPlateCurrent = 0.0011655050f;
    static constexpr float restBlockerState = -183.0605f;
    /** The smallest float above the grid's conduction threshold. */
    static const float gridConductionFloat;

    /** Grid voltage left after the grid current's drop, a fitted polynomial (a float or lanes). */
    template <typename T>
    RYX_ALWAYS_INLINE static T gridVoltage (const T& v) noexcept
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
