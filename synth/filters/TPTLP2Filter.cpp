/*
 * Naming, coefficients and the multi-lane loops of the two-pole state-variable filter.
 * updateCoefficients() derives g, k and h from the cutoff and resonance. processPair() runs this
 * channel and the other one (and an optional second voice) through withFilterLanes. processFour()
 * runs four voices in eight-wide vectors. Both end in runLanes(), which repeats processSample()'s
 * step in every lane and writes the integrator states back into each model when the block ends.
 */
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
    // Mode names get a "T" suffix for the saturating variant, e.g. "LP 12" becomes "LP 12T".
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
    // Damping is the inverse of the quality factor: a resonance of 0.5 gives k = 2, and 40 gives
    // 0.025, the least damping.
    k = 1.0f / resonance;
    h = FilterShaping::svfInputGain (g, k);
}

bool TPTLP2Filter::processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                const float* resonanceBlock, int numSamples, FilterDriveStage::Pair* drive,
                                const SecondPair* second)
{
    auto run = [&] (auto after) {
        withFilterLanes (*this, other, left, right, cutoffBlock, resonanceBlock, second,
                         [&] (const auto& lanes) { runLanes (lanes, numSamples, after); });
    };

    // Without a drive stage the output passes through unchanged, so the loop is built once with
    // and once without the drive step.
    if (drive != nullptr)
        run ([drive] (SimdFloat4 y) { return drive->step (y); });
    else
        run ([] (SimdFloat4 y) { return y; });
    return true;
}

#if RYX_SIMD_AVX2
bool TPTLP2Filter::processFour (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives)
{
    runFour (voices, numSamples, drives);
    return true;
}

// flatten: the loop, its lanes and SimdFloat8's operations are compiled into this AVX2 function.
RYX_TARGET_AVX2 __attribute__ ((flatten)) void TPTLP2Filter::runFour (const SecondPair* voices,
                                                                      int numSamples,
                                                                      FilterDriveStage* const* drives)
{
    using V = SimdFloat8;
    const FilterLanes<TPTLP2Filter, 4, V> lanes (voices);
    // finish() is called only after the loop, once every lane has taken its last drive step.
    if (drives != nullptr)
    {
        FilterDriveStage::Lanes<V> drive (drives);
        runLanes (lanes, numSamples, [&drive] (const V& y) RYX_ALWAYS_INLINE { return drive.step (y); });
        drive.finish();
    }
    else
        runLanes (lanes, numSamples, [] (const V& y) RYX_ALWAYS_INLINE { return y; });
}
#endif

template <typename Lanes, typename After>
void TPTLP2Filter::runLanes (const Lanes& lanes, int numSamples, After&& after)
{
    using V = typename Lanes::Vector;
    using M = TPTLP2Filter;

    // processSample() step for step in each lane.
    auto band = lanes.state (&M::s1), low = lanes.state (&M::s2);
    // These start unset; the refresh callback below fills them from each lane's g, k and h.
    V gv, kv, hv;

    runVoicesBlock<Lanes::used / 2> (
        lanes.getVoices(), numSamples,
        [&] (int i) RYX_ALWAYS_INLINE {
            const auto x = lanes.input (i);

            // FilterShaping::svfStep
            const auto hp = hv * (x - kv * band - gv * band - low);
            const auto bp = band + gv * hp;
            // Trapezoidal integrator: the new state is the output plus the same increment again,
            // so each state advances by 2 g times its input.
            band = bp + gv * hp;
            const auto lp = low + gv * bp;
            low = lp + gv * bp;

            // saturated and mode are read from this model, so every lane runs with this instance's
            // variant.
            if (saturated)
            {
                band = FilterShaping::rationalTanh (band);
                low = FilterShaping::rationalTanh (low);
            }

            lanes.output (i, after (mode == lowPass ? lp : (mode == highPass ? hp : bp)));
        },
        [&]() RYX_ALWAYS_INLINE {
            // Reloaded on each coefficient refresh so that cutoff and resonance changes reach
            // every lane.
            gv = lanes.coefficient (&M::g);
            kv = lanes.coefficient (&M::k);
            hv = lanes.coefficient (&M::h);
        });

    // The vector states go back into each lane's model, so its next block or processSample()
    // continues from them.
    lanes.store (band, &M::s1);
    lanes.store (low, &M::s2);
}
