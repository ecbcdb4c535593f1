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
