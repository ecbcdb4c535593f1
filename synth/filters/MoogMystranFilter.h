#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

/** "Mogy - LP/HP/BP": a four-stage transistor ladder with global feedback, solved without a unit
    delay in the loop. Each stage gain is scaled by tanhOverX of its state, frozen for the sample,
    and the loop is then solved in closed form, so the self-oscillation near k = 4 stays bounded.
    Audio thread, through SynthFilterBank. */
class MoogMystranFilter final : public SynthFilterModel<MoogMystranFilter>
{
public:
    explicit MoogMystranFilter (int mode);

    void reset() override;
    void process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples) override;
    void updateCoefficients() override;
    bool processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                      const float* resonanceBlock, int numSamples, FilterDriveStage::Pair* drive,
                      const SecondPair* second) override;

    /** One sample before the block's output gain. */
    inline float processSample (float x) noexcept
    {
        using FilterShaping::tanhOverX;

        // The half-sample input average only steers the first stage's non-linear gain.
        const float ih = 0.5f * (x + previousInput) - k * s3;
        const float t0 = f * tanhOverX (ih);
        const float t1 = f * tanhOverX (s0);
        const float t2 = f * tanhOverX (s1);
        const float t3 = f * tanhOverX (s2);
        const float t4 = f * tanhOverX (s3);

        // Products and stage gains that need only the frozen gains are formed beside the
        // solve, so the per-sample chain from state to state holds one division.
        const float t123 = t1 * t2 * t3;
        const float g1 = t1 / (1.0f + t1), g2 = t2 / (1.0f + t2), g3 = t3 / (1.0f + t3);
        const float n =
            t123 * (s0 + t0 * x) + (1.0f + t1) * (t2 * t3 * s1 + (1.0f + t2) * (t3 * s2 + (1.0f + t3) * s3));
        const float d = (1.0f + t1) * (1.0f + t2) * (1.0f + t3) * (1.0f + t4) + t0 * (k * t123);
        const float y3 = n / d;

        const float xx = t0 * (x - k * y3);
        const float y0 = g1 * (s0 + xx);
        const float y1 = g2 * (s1 + y0);
        const float y2 = g3 * (s2 + y1);

        s0 += 2.0f * (xx - y0);
        s1 += 2.0f * (y0 - y1);
        s2 += 2.0f * (y1 - y2);
        s3 += 2.0f * (y2 - t4 * y3);
        previousInput = x;

        if (mode == lowPass)
            return y3;

        // Stage outputs divided by their gains, mixed binomially.
        if (mode == highPass)
            return y3 + xx / t0 - 4.0f * y0 / t1 + 6.0f * y1 / t2 - 4.0f * y2 / t3;

        return y3 + y1 / t2 - 2.0f * y2 / t3;
    }

    static constexpr float outputGain = 1.4142135f;

private:
    /** The loop over FilterLanes, for one voice, two or four; after (y) takes each output
        before it is stored. */
    template <typename Lanes, typename After>
    RYX_ALWAYS_INLINE inline void runLanes (const Lanes& lanes, int numSamples, After&& after);
#if RYX_SIMD_AVX2
    bool processFour (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives) override;
    /** The four-voice loop, built for AVX2. */
    void runFour (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives);
#endif

    float previousInput = 0.0f;
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    float f = 0.0f; // prewarped gain
    float k = 0.0f; // feedback
    const int mode;
};
