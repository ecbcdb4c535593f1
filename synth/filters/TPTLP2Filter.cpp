#include "synth/filters/TPTLP2Filter.h"

#include "synth/filters/FilterLanes.h"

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
                                const float* resonanceBlock, int numSamples, FilterDriveStage::Pair* drive,
                                const SecondPair* second)
{
    auto run = [&] (auto after) {
        withFilterLanes (*this, other, left, right, second, [&] (const auto& lanes) {
            runPair (lanes, cutoffBlock, resonanceBlock, numSamples, second, after);
        });
    };

    if (drive != nullptr)
        run ([drive] (SimdFloat4 y) { return drive->step (y); });
    else
        run ([] (SimdFloat4 y) { return y; });
    return true;
}

template <typename Lanes, typename After>
void TPTLP2Filter::runPair (const Lanes& lanes, const float* cutoffBlock, const float* resonanceBlock,
                            int numSamples, const SecondPair* second, After&& after)
{
    using V = SimdFloat4;
    using M = TPTLP2Filter;

    // processSample() step for step in each lane.
    auto band = lanes.state (&M::s1), low = lanes.state (&M::s2);
    V gv, kv, hv;

    runPairBlock (
        lanes.right(), cutoffBlock, resonanceBlock, second, numSamples,
        [&] (int i) {
            const auto x = lanes.input (i);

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

            lanes.output (i, after (mode == lowPass ? lp : (mode == highPass ? hp : bp)));
        },
        [&] {
            gv = lanes.coefficient (&M::g);
            kv = lanes.coefficient (&M::k);
            hv = lanes.coefficient (&M::h);
        });

    lanes.store (band, &M::s1);
    lanes.store (low, &M::s2);
}
