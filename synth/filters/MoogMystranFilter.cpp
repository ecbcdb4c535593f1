#include "synth/filters/MoogMystranFilter.h"

#include "platform/VectorOps.h"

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
    f = FilterShaping::prewarpedGain (cutoff, sampleRate);
    k = FilterShaping::ladderFeedback (resonance);
}

void MoogMystranFilter::process (float* io, const float* cutoffBlock, const float* resonanceBlock,
                                 int numSamples)
{
    SynthFilterModel::process (io, cutoffBlock, resonanceBlock, numSamples);

    if (numSamples > 0)
        VectorOps::scale (io, outputGain, numSamples);
}

bool MoogMystranFilter::processPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                     const float* resonanceBlock, int numSamples,
                                     FilterDriveStage::Pair* drive)
{
    if (drive != nullptr)
        runPair (other, left, right, cutoffBlock, resonanceBlock, numSamples,
                 [drive] (SimdFloat4 y) { return drive->step (y * SimdFloat4 (outputGain)); });
    else
    {
        runPair (other, left, right, cutoffBlock, resonanceBlock, numSamples,
                 [] (SimdFloat4 y) { return y; });
        if (numSamples > 0)
        {
            VectorOps::scale (left, outputGain, numSamples);
            VectorOps::scale (right, outputGain, numSamples);
        }
    }
    return true;
}

template <typename After>
void MoogMystranFilter::runPair (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                 const float* resonanceBlock, int numSamples, After&& after)
{
    auto& r = static_cast<MoogMystranFilter&> (other);
    using V = SimdFloat4;

    // Lane 0 is this channel, lane 1 the other; processSample() step for step in each lane.
    auto s0v = V::set (s0, r.s0, 0.0f, 0.0f), s1v = V::set (s1, r.s1, 0.0f, 0.0f);
    auto s2v = V::set (s2, r.s2, 0.0f, 0.0f), s3v = V::set (s3, r.s3, 0.0f, 0.0f);
    auto previous = V::set (previousInput, r.previousInput, 0.0f, 0.0f);
    const V one (1.0f), two (2.0f), half (0.5f), four (4.0f), six (6.0f);
    alignas (16) float out[4];

    runPairBlock (other, cutoffBlock, resonanceBlock, numSamples, [&] (int i) {
        const V fv (f), kv (k);
        const auto x = V::set (left[i], right[i], 0.0f, 0.0f);

        const auto ih = half * (x + previous) - kv * s3v;
        const auto t0 = fv * FilterShaping::tanhOverX (ih);
        const auto t1 = fv * FilterShaping::tanhOverX (s0v);
        const auto t2 = fv * FilterShaping::tanhOverX (s1v);
        const auto t3 = fv * FilterShaping::tanhOverX (s2v);
        const auto t4 = fv * FilterShaping::tanhOverX (s3v);

        const auto t123 = t1 * t2 * t3;
        const auto g1 = t1 / (one + t1), g2 = t2 / (one + t2), g3 = t3 / (one + t3);
        const auto n =
            t123 * (s0v + t0 * x) + (one + t1) * (t2 * t3 * s1v + (one + t2) * (t3 * s2v + (one + t3) * s3v));
        const auto d = (one + t1) * (one + t2) * (one + t3) * (one + t4) + t0 * (kv * t123);
        const auto y3 = n / d;

        const auto xx = t0 * (x - kv * y3);
        const auto y0 = g1 * (s0v + xx);
        const auto y1 = g2 * (s1v + y0);
        const auto y2 = g3 * (s2v + y1);

        s0v = s0v + two * (xx - y0);
        s1v = s1v + two * (y0 - y1);
        s2v = s2v + two * (y1 - y2);
        s3v = s3v + two * (y2 - t4 * y3);
        previous = x;

        V y = y3;
        if (mode == highPass)
            y = y3 + xx / t0 - four * y0 / t1 + six * y1 / t2 - four * y2 / t3;
        else if (mode != lowPass)
            y = y3 + y1 / t2 - two * y2 / t3;

        after (y).store (out);
        left[i] = out[0];
        right[i] = out[1];
    });

    alignas (16) float lanes[4];
    auto storeTo = [&lanes] (V v, float& mine, float& theirs) {
        v.store (lanes);
        mine = lanes[0];
        theirs = lanes[1];
    };
    storeTo (s0v, s0, r.s0);
    storeTo (s1v, s1, r.s1);
    storeTo (s2v, s2, r.s2);
    storeTo (s3v, s3, r.s3);
    storeTo (previous, previousInput, r.previousInput);
}
