/*
 * Runs the Mogy ladder over a block of samples, either one voice at a time through the base
 * class's per-sample path or two or four voices at once through runLanes on SIMD vectors. runLanes
 * repeats processSample's arithmetic lane by lane. It loads each lane's state at the start, takes
 * fresh f and k from its second callback, and writes the state back at the end. As a result, the
 * scalar and vector paths can take turns on the same objects. On every path, each output is
 * multiplied by outputGain, and in the paired paths it can then go through a drive stage.
 */
#include "synth/filters/MoogMystranFilter.h"

#include "platform/VectorOps.h"
#include "synth/filters/FilterLanes.h"

// nameForMode picks one of the three names from the mode, and the same value is kept in the const
// mode, which processSample and runLanes read on every sample.
MoogMystranFilter::MoogMystranFilter (int filterMode)
    : SynthFilterModel (nameForMode (filterMode, "Mogy - LP", "Mogy - HP", "Mogy - BP"),
                        "Moog Transistor Ladder"),
      mode (filterMode)
{
}

void MoogMystranFilter::reset()
{
    previousInput = 0.0f;
    s0 = s1 = s2 = s3 = 0.0f;
    refreshCountdown = 0;
}

void MoogMystranFilter::updateCoefficients()
{
    // f depends only on cutoff and sampleRate, and k only on resonance, so the per-sample code
    // never touches the raw controls.
    f = FilterShaping::prewarpedGain (cutoff, sampleRate);
    k = FilterShaping::ladderFeedback (resonance);
}

void MoogMystranFilter::process (float* io, const float* cutoffBlock, const float* resonanceBlock,
                                 int numSamples)
{
    // processSample returns the output before outputGain, so the gain has to be applied here, in
    // one pass over the whole block.
    SynthFilterModel::process (io, cutoffBlock, resonanceBlock, numSamples);

    // A block of zero or fewer samples is left untouched.
    if (numSamples > 0)
        VectorOps::scale (io, outputGain, numSamples);
}

bool MoogMystranFilter::processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                     const float* resonanceBlock, int numSamples,
                                     FilterDriveStage::Pair* drive, const SecondPair* second)
{
    // The after callable is passed straight through, so each branch below builds a runLanes
    // instance specialised for its own final step.
    auto run = [&] (auto after) {
        withFilterLanes (*this, other, left, right, cutoffBlock, resonanceBlock, second,
                         [&] (const auto& lanes) { runLanes (lanes, numSamples, after); });
    };

    // The drive receives the output already multiplied by outputGain, so it sees the same level
    // that the undriven branch writes out.
    if (drive != nullptr)
        run ([drive] (SimdFloat4 y) { return drive->step (y * SimdFloat4 (outputGain)); });
    else
        run ([] (SimdFloat4 y) { return y * SimdFloat4 (outputGain); });
    // Returns true on every path.
    return true;
}

#if RYX_SIMD_AVX2
bool MoogMystranFilter::processFour (const SecondPair* voices, int numSamples,
                                     FilterDriveStage* const* drives)
{
    runFour (voices, numSamples, drives);
    return true;
}

// flatten: the loop, its lanes and SimdFloat8's operations are compiled into this AVX2 function.
RYX_TARGET_AVX2 __attribute__ ((flatten)) void MoogMystranFilter::runFour (const SecondPair* voices,
                                                                           int numSamples,
                                                                           FilterDriveStage* const* drives)
{
    using V = SimdFloat8;
    // Builds one set of lanes over all four SecondPair entries, held in SimdFloat8 vectors.
    const FilterLanes<MoogMystranFilter, 4, V> lanes (voices);
    if (drives != nullptr)
    {
        FilterDriveStage::Lanes<V> drive (drives);
        runLanes (lanes, numSamples,
                  [&drive] (const V& y) RYX_ALWAYS_INLINE { return drive.step (y * V (outputGain)); });
        drive.finish();
    }
    else
        runLanes (lanes, numSamples, [] (const V& y) RYX_ALWAYS_INLINE { return y * V (outputGain); });
}
#endif

template <typename Lanes, typename After>
void MoogMystranFilter::runLanes (const Lanes& lanes, int numSamples, After&& after)
{
    using V = typename Lanes::Vector;
    using M = MoogMystranFilter;

    // processSample() step for step in each lane.
    auto s0v = lanes.state (&M::s0), s1v = lanes.state (&M::s1);
    auto s2v = lanes.state (&M::s2), s3v = lanes.state (&M::s3);
    auto previous = lanes.state (&M::previousInput);
    const V one (1.0f), two (2.0f), half (0.5f), four (4.0f), six (6.0f);
    V fv, kv;

    // fv and kv are set only by the second callback, so they must not be read before
    // runVoicesBlock has called it.
    runVoicesBlock<Lanes::used / 2> (
        lanes.getVoices(), numSamples,
        [&] (int i) RYX_ALWAYS_INLINE {
            const auto x = lanes.input (i);

            // The loop is solved with each stage gain frozen for this sample. With k = 0 and all
            // states zero, n = t0·t1·t2·t3·x and d = (1+t1)(1+t2)(1+t3)(1+t4). That gives y3 =
            // y2/(1+t4), the same value that y0 to y2 reach below.
            const auto ih = half * (x + previous) - kv * s3v;
            const auto t0 = fv * FilterShaping::tanhOverX (ih);
            const auto t1 = fv * FilterShaping::tanhOverX (s0v);
            const auto t2 = fv * FilterShaping::tanhOverX (s1v);
            const auto t3 = fv * FilterShaping::tanhOverX (s2v);
            const auto t4 = fv * FilterShaping::tanhOverX (s3v);

            const auto t123 = t1 * t2 * t3;
            const auto g1 = t1 / (one + t1), g2 = t2 / (one + t2), g3 = t3 / (one + t3);
            const auto n = t123 * (s0v + t0 * x) +
                           (one + t1) * (t2 * t3 * s1v + (one + t2) * (t3 * s2v + (one + t3) * s3v));
            const auto d = (one + t1) * (one + t2) * (one + t3) * (one + t4) + t0 * (kv * t123);
            const auto y3 = n / d;

            // y3 is known before any other stage output, so the feedback term k·y3 enters the
            // input within the same sample.
            const auto xx = t0 * (x - kv * y3);
            const auto y0 = g1 * (s0v + xx);
            const auto y1 = g2 * (s1v + y0);
            const auto y2 = g3 * (s2v + y1);

            // Each state moves by twice its stage's input minus its output; the last stage's input
            // is y2 and its output is t4·y3.
            s0v = s0v + two * (xx - y0);
            s1v = s1v + two * (y0 - y1);
            s2v = s2v + two * (y1 - y2);
            s3v = s3v + two * (y2 - t4 * y3);
            previous = x;

            V y = y3;
            // Any mode other than lowPass or highPass takes the band-pass mix, as processSample
            // does.
            if (mode == highPass)
                y = y3 + xx / t0 - four * y0 / t1 + six * y1 / t2 - four * y2 / t3;
            else if (mode != lowPass)
                y = y3 + y1 / t2 - two * y2 / t3;

            // Each output goes through after before it is written to its lane.
            lanes.output (i, after (y));
        },
        [&]() RYX_ALWAYS_INLINE {
            fv = lanes.coefficient (&M::f);
            kv = lanes.coefficient (&M::k);
        });

    // The state is written back to every voice so that the next block, on either path, carries on
    // from it.
    lanes.store (s0v, &M::s0);
    lanes.store (s1v, &M::s1);
    lanes.store (s2v, &M::s2);
    lanes.store (s3v, &M::s3);
    lanes.store (previous, &M::previousInput);
}
