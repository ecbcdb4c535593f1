#include "synth/filters/SynthFilter.h"
#include "synth/filters/FilterShaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Records when the shared block procedure refreshes and recomputes its coefficients. */
class ProbeFilter final : public SynthFilter
{
public:
    ProbeFilter() : SynthFilter ("Probe", "Tests") {}

    void reset() override
    {
        refreshCountdown = 0;
        ++resets;
    }

    void updateCoefficients() override { updatedCutoffs.push_back (cutoff); }

    void process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples) override
    {
        runBlock (
            io, cutoffBlock, resonanceBlock, numSamples,
            [this] (float x) {
                ++samples;
                return 0.5f * x;
            },
            [this] { refreshedAt.push_back (samples); });
    }

    std::vector<float> updatedCutoffs;
    std::vector<int> refreshedAt; // samples processed before each refresh
    int resets = 0;
    int samples = 0;
};

std::vector<float> ramp (float from, float step, int n)
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = from + step * (float) i;
    return v;
}
} // namespace

TEST (SynthFilter, ConstantBlockSetsTheParametersOnce)
{
    ProbeFilter f;
    f.prepare (48000.0f);
    std::vector<float> io (64, 1.0f), cutoff (64, 1000.0f), resonance (64, 2.0f);

    f.processBlock (io.data(), cutoff.data(), resonance.data(), 64);
    EXPECT_EQ (f.refreshedAt, std::vector<int> ({0}));
    // Once for the dirty flag of prepare (the stored cutoff, 0), once for the new cutoff.
    EXPECT_EQ (f.updatedCutoffs, std::vector<float> ({0.0f, 1000.0f}));
    EXPECT_FLOAT_EQ (io[63], 0.5f);

    // Unchanged controls: the refresh happens but costs nothing.
    f.processBlock (io.data(), cutoff.data(), resonance.data(), 64);
    EXPECT_EQ (f.refreshedAt.size(), 2u);
    EXPECT_EQ (f.updatedCutoffs.size(), 2u);
}

TEST (SynthFilter, ModulatedBlocksRefreshEveryEighthSampleAcrossBlocks)
{
    ProbeFilter f;
    f.prepare (48000.0f);
    f.processBlock (nullptr, nullptr, nullptr, 0); // only clears the dirty flag
    f.updatedCutoffs.clear();

    auto cutoff = ramp (500.0f, 100.0f, 48);
    std::vector<float> io (48, 0.0f), resonance (48, 1.0f);
    f.process (io.data(), cutoff.data(), resonance.data(), 48);
    EXPECT_EQ (f.refreshedAt, std::vector<int> ({0, 8, 16, 24, 32, 40}));
    EXPECT_EQ (f.updatedCutoffs, std::vector<float> ({500, 1300, 2100, 2900, 3700, 4500}));

    // The countdown carries over: a 20-sample block after a reset refreshes at 0, 8, 16, and
    // the next block at its fifth sample.
    f.reset();
    f.refreshedAt.clear();
    f.samples = 0;
    f.process (io.data(), cutoff.data(), resonance.data(), 20);
    f.process (io.data(), cutoff.data() + 20, resonance.data(), 20);
    EXPECT_EQ (f.refreshedAt, std::vector<int> ({0, 8, 16, 24, 32}));
}

TEST (SynthFilter, AnyDifferenceInsideTheBlockCountsAsModulated)
{
    struct Case
    {
        int changedIndex;
        bool changeCutoff;
    };

    for (const auto c : {Case{15, false}, Case{7, true}, Case{0, false}})
    {
        ProbeFilter f;
        f.prepare (48000.0f);
        std::vector<float> io (16, 0.0f), cutoff (16, 1000.0f), resonance (16, 1.0f);
        (c.changeCutoff ? cutoff : resonance)[(size_t) c.changedIndex] = 3.0f;

        f.processBlock (io.data(), cutoff.data(), resonance.data(), 16);
        EXPECT_EQ (f.refreshedAt, std::vector<int> ({0, 8})) << c.changedIndex;
    }
}

TEST (SynthFilter, EmptyBlockDoesNothing)
{
    ProbeFilter f;
    f.prepare (48000.0f);
    f.process (nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE (f.refreshedAt.empty());
    EXPECT_EQ (f.samples, 0);
}

TEST (SynthFilter, CutoffIsClampedAndResonancePassesUnchanged)
{
    ProbeFilter f;
    f.setParameters (true, 10.0f, 0.1f);
    EXPECT_EQ (f.getCutoff(), 20.0f);
    EXPECT_EQ (f.getResonance(), 0.1f);

    f.setParameters (true, 25000.0f, 50.0f);
    EXPECT_EQ (f.getCutoff(), 20000.0f);
    EXPECT_EQ (f.getResonance(), 50.0f);
    EXPECT_EQ (f.updatedCutoffs, std::vector<float> ({20.0f, 20000.0f}));

    // Without updateNow the change waits for the next block.
    f.processBlock (nullptr, nullptr, nullptr, 0); // clears the dirty flag of construction
    f.updatedCutoffs.clear();
    f.setParameters (false, 700.0f, 50.0f);
    EXPECT_TRUE (f.isDirty());
    EXPECT_TRUE (f.updatedCutoffs.empty());
    f.processBlock (nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE (f.isDirty());
    EXPECT_EQ (f.updatedCutoffs, std::vector<float> ({700.0f}));
}

TEST (SynthFilter, PrepareTakesTheRateResetsAndMarksDirty)
{
    ProbeFilter f;
    f.processBlock (nullptr, nullptr, nullptr, 0);
    ASSERT_FALSE (f.isDirty());

    f.prepare (96000.0f);
    EXPECT_EQ (f.getSampleRate(), 96000.0f);
    EXPECT_EQ (f.resets, 1);
    EXPECT_TRUE (f.isDirty());
}

TEST (FilterShaping, RationalTanhIsOddBoundedAndLinearNearZero)
{
    using FilterShaping::rationalTanh;
    EXPECT_NEAR (rationalTanh (0.001f), 0.001f, 1e-7f);
    EXPECT_NEAR (rationalTanh (0.5f), 0.4545f, 1e-4f);
    EXPECT_NEAR (rationalTanh (1.0f), 0.7273f, 1e-4f);

    for (float x : {0.1f, 0.7f, 2.0f, 10.0f, 1000.0f})
    {
        EXPECT_EQ (rationalTanh (-x), -rationalTanh (x));
        EXPECT_LE (std::abs (rationalTanh (x)), 1.0f);
        EXPECT_NEAR (rationalTanh (x), std::tanh (x), 0.05f) << x;
    }

    // Its distance from tanh over +-10, densely: at most 0.0484, near |x| = 1.61. This is the
    // shaper's own curve (it defines the drive's and the saturating filters' sound), not a
    // stand-in for std::tanh.
    float worst = 0.0f;
    for (int i = -10000; i <= 10000; ++i)
    {
        const auto x = (float) i * 1.0e-3f;
        ASSERT_EQ (rationalTanh (-x), -rationalTanh (x)) << x;
        worst = std::max (worst, std::abs (rationalTanh (x) - std::tanh (x)));
    }
    EXPECT_NEAR (worst, 0.0484f, 1.0e-4f);
}

TEST (FilterShaping, TanhOverXIsEvenAndFollowsTanhOverX)
{
    using FilterShaping::tanhOverX;
    EXPECT_EQ (tanhOverX (0.0f), 1.0f);

    for (float v : {0.1f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f})
    {
        EXPECT_EQ (tanhOverX (-v), tanhOverX (v));
        EXPECT_NEAR (tanhOverX (v), std::tanh (v) / v, 0.01f * std::tanh (v) / v) << v;
    }

    // Where the ladders' states live (|v| <= 3) it stays within 4.1e-4 of tanh(v) / v, relatively.
    for (int i = 1; i <= 3000; ++i)
    {
        const auto v = (float) i * 1.0e-3f;
        ASSERT_EQ (tanhOverX (-v), tanhOverX (v)) << v;
        ASSERT_NEAR (tanhOverX (v) * v / std::tanh (v), 1.0f, 4.1e-4f) << v;
    }
}
