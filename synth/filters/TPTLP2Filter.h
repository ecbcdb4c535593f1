#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

/** "LP 12", "LP 12T", "HP 12T", "BP 12T": a two-pole trapezoidal state-variable filter whose
    resonance is its quality factor; the "T" variants saturate both integrator states after every
    sample. Audio thread, through SynthFilterBank. */
class TPTLP2Filter final : public SynthFilterModel<TPTLP2Filter>
{
public:
    TPTLP2Filter (int mode, bool saturatedStates);

    void reset() override;
    void updateCoefficients() override;
    bool processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                      const float* resonanceBlock, int numSamples, FilterDriveStage::Pair* drive,
                      const SecondPair* second) override;

    inline float processSample (float x) noexcept
    {
        const auto out = FilterShaping::svfStep (x, g, k, h, s1, s2);

        if (saturated)
        {
            s1 = FilterShaping::rationalTanh (s1);
            s2 = FilterShaping::rationalTanh (s2);
        }

        return mode == lowPass ? out.lowPass : (mode == highPass ? out.highPass : out.bandPass);
    }

private:
    static juce::String makeName (int mode, bool saturatedStates);
    /** The loop over FilterLanes, for one voice, two or four; after (y) takes each output
        before it is stored. */
    template <typename Lanes, typename After>
    RYX_ALWAYS_INLINE inline void runLanes (const Lanes& lanes, int numSamples, After&& after);
#if RYX_SIMD_AVX2
    bool processFour (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives) override;
    /** The four-voice loop, built for AVX2. */
    void runFour (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives);
#endif

    float g = 0.0f;
    float k = 0.0f; // damping, 1 / resonance
    float h = 0.0f;
    float s1 = 0.0f; // band-pass integrator
    float s2 = 0.0f; // low-pass integrator
    const int mode;
    const bool saturated;
};
