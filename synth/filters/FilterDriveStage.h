#pragma once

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

private:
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
