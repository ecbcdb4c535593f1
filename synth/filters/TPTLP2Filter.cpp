#include "synth/filters/TPTLP2Filter.h"

TPTLP2Filter::TPTLP2Filter (int filterMode, bool saturatedStates)
    : SynthFilterModel (makeName (filterMode, saturatedStates), "Topology Preserving Transform"),
      mode (filterMode), saturated (saturatedStates)
{
}

juce::String TPTLP2Filter::makeName (int filterMode, bool saturatedStates)
{
    const auto base = nameForMode (filterMode, "LP 12", "HP 12", "BP 12");
    return saturatedStates ? base + "T" : base;
}

void TPTLP2Filter::reset()
{
    s1 = 0.0f;
    s2 = 0.0f;
    refreshCountdown = 0;
}

void TPTLP2Filter::updateCoefficients()
{
    g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    k = 1.0f / resonance;
    h = FilterShaping::svfInputGain (g, k);
}

bool TPTLP2Filter::processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                const float* resonanceBlock, int numSamples, FilterDriveStage::Pair* drive)
{
    if (drive != nullptr)
        runPair (other, left, right, cutoffBlock, resonanceBlock, numSamples,
                 [drive] (SimdFloat4 y) { return drive->step (y); });
    else
        runPair (other, left, right, cutoffBlock, resonanceBlock, numSamples,
                 [] (SimdFloat4 y) { return y; });
    return true;
}

template <typename After>
void TPTLP2Filter::runPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                            const float* resonanceBlock, int numSamples, After&& after)
{
    auto& r = static_cast<TPTLP2Filter&> (other);
    using V = SimdFloat4;

    // Lane 0 is this channel, lane 1 the other; processSample() step for step in each lane.
    auto band = V::set (s1, r.s1, 0.0f, 0.0f), low = V::set (s2, r.s2, 0.0f, 0.0f);
    alignas (16) float out[4];

    runPairBlock (other, cutoffBlock, resonanceBlock, numSamples, [&] (int i) {
        const V gv (g), kv (k), hv (h);
        const auto x = V::set (left[i], right[i], 0.0f, 0.0f);

        // FilterShaping::svfStep
        const auto hp = hv * (x - kv * band - gv * band - low);
        const auto bp = band + gv * hp;
        band = bp + gv * hp;
        const auto lp = low + gv * bp;
        low = lp + gv * bp;

        if (saturated)
        {
            band = FilterShaping::rationalTanh (band);
            low = FilterShaping::rationalTanh (low);
        }

        after (mode == lowPass ? lp : (mode == highPass ? hp : bp)).store (out);
        left[i] = out[0];
        right[i] = out[1];
    });

    alignas (16) float lanes[4];
    band.store (lanes);
    s1 = lanes[0];
    r.s1 = lanes[1];
    low.store (lanes);
    s2 = lanes[0];
    r.s2 = lanes[1];
}
