#include "synth/filters/MoogMystranFilter.h"

#include "platform/VectorOps.h"

MoogMystranFilter::MoogMystranFilter (int filterMode)
    : SynthFilter (nameForMode (filterMode, "Mogy - LP", "Mogy - HP", "Mogy - BP"), "Moog Transistor Ladder"),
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
    runBlock (io, cutoffBlock, resonanceBlock, numSamples, [this] (float x) { return processSample (x); });

    if (numSamples > 0)
        VectorOps::scale (io, outputGain, numSamples);
}
