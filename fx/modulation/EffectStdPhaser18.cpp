/*
 * Runs a phaser in which each channel's serial chain of first-order all-pass stages sits inside a
 * feedback loop, and a triangle LFO scales every stage's break frequency on a logarithmic scale.
 * updateCoefficients turns the normalised parameters into gains, sweep depth and stereo offset.
 * Each process call then takes the stage count, frequency range and increment from beginBlock,
 * redesigns the chains every eighth sample, runs each sample through them with the last output fed
 * back, and finishes in endBlock. updateCounter, lfoPhase and lastOutput persist across calls, so
 * the redesign grid and the sweep carry on from block to block.
 */
#include "fx/modulation/EffectStdPhaser18.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;
// Caps the feedback at 0.8 of the previous chain output.
constexpr float maxFeedbackGain = 0.8f;
// Coefficients are redesigned once every this many samples, which saves tan and pow calls at the
// cost of a coarser sweep.
constexpr int samplesPerUpdate = 8;
} // namespace

EffectStdPhaser18::EffectStdPhaser18()
{
    name = "Standard Phaser 18";
    category = modulationCategory;
    tag = "PHASER18";
    description =
        "Standard phaser algorithm with a feedback loop and serial allpass filters, and the use of 2 to "
        "18 allpass filters to your choice, with frequency cutoff in a specified range.";

    addParameter ("Amount", 4, false, 0.12f, 0.5f);
    addParameter ("Rate", 2, false, 0.12f, 0.5f);
    addParameter ("Feedback", 4, false, 0.0f, 0.0f);
    addParameter ("Dry/Wet", 4, false, 0.5f, 0.5f);
    addParameterWithRange ("Num APFs", integer, 0, 2, maxStages, false, 0.2f, 0.5f);
    addParameter ("Min Freq", 0, false, 0.3f, 0.5f);
    addParameter ("Max Freq", 0, false, 0.66f, 0.5f);
    addParameterWithRange ("Phase", linear, degreeUnit, 0.0, 180.0, false, 0.5f, 0.5f);

    reset();
}

void EffectStdPhaser18::reset()
{
    lfoPhase = 0.0f;
    lastOutput = {};
    updateCounter = samplesPerUpdate; // the first sample designs the stages
    // Zeroes all 18 stages of both chains, including those unused at the current count.
    for (auto& chain : chains)
        chain.state.fill (0.0f);
}

void EffectStdPhaser18::updateCoefficients()
{
    // Normalised 0..1 becomes feedback 0..0.8, sweepDepth 0..1 and stereoOffset 0..pi, which is
    // the 0..180 degree range in radians. Dry and wet always sum to one.
    feedbackGain = normalised[feedbackIndex] * maxFeedbackGain;
    lfoRate = (float) getParameterValue (rateIndex);
    sweepDepth = normalised[amountIndex];
    stereoOffset = normalised[phaseIndex] * pi;
    wetGain = normalised[dryWetIndex];
    dryGain = 1.0f - wetGain;
}

void EffectStdPhaser18::Chain::design (float m, int numStages, float fMin, float fMax, float rate) noexcept
{
    // span is the stage count less one, floored at one, so k / span runs from 0 to 1 without a
    // division by zero.
    const float span = (float) juce::jmax (1, numStages - 1);
    for (int k = 0; k < numStages; ++k)
    {
        const auto s = (size_t) k;
        // Cubic spacing packs the stages near fMin. With four stages, 100 Hz and 1000 Hz, stages 1
        // and 2 sit at about 133 Hz and 367 Hz before m scales them all.
        float f = m * ((fMax - fMin) * std::pow ((float) k / span, 3.0f) + fMin);
        // At half the rate the tangent runs away and the stage turns unstable.
        f = (float) FxUnitHelpers::limitBelowNyquist (f, rate);
        // This is a bilinear all-pass. b1 works out to -1 and a1 to -b0, so run computes (b0 -
        // z^-1) / (1 - b0 z^-1).
        const float g = std::tan (f * pi / rate);
        const float n = 1.0f / (g + 1.0f);
        b0[s] = (1.0f - g) * n;
        b1[s] = (-1.0f - g) * n;
        a1[s] = (g - 1.0f) * n;
    }
}

void EffectStdPhaser18::Chain::clearFrom (int firstStage) noexcept
{
    // Stages at or past firstStage are zeroed every block, so raising the count later starts them
    // silent; the stages in use are only flushed.
    for (int k = 0; k < maxStages; ++k)
        state[(size_t) k] = k >= firstStage ? 0.0f : flushTiny (state[(size_t) k]);
}

EffectStdPhaser18::BlockSettings EffectStdPhaser18::beginBlock() const noexcept
{
    BlockSettings s;
    // The clamp to 2..18 keeps design and run inside the chain arrays.
    s.numStages = juce::jlimit (2, maxStages, (int) getParameterValue (numStagesIndex));
    s.fMin = (float) getParameterValue (minFreqIndex);
    s.fMax = (float) getParameterValue (maxFreqIndex);
    s.increment = (float) ((double) (twoPi * lfoRate) / sampleRate);
    return s;
}

float EffectStdPhaser18::sweepAt (float phase) const noexcept
{
    // At depth 0.5, a triangle value of 1 gives about 3.16 and -1 gives about 0.316. Depth 0
    // always gives 1, so there is no sweep.
    return std::pow (10.0f, triangle (phase) * sweepDepth);
}

void EffectStdPhaser18::endBlock (int numSamples, const BlockSettings& settings) noexcept
{
    lfoPhase += (float) numSamples * settings.increment; // the next call wraps
    for (auto& chain : chains)
        chain.clearFrom (settings.numStages);
    for (auto& last : lastOutput)
        last = flushTiny (last);
}

void EffectStdPhaser18::processStereo (float* left, float* right, int numSamples, const HostPosition*,
                                       bool monoInput)
{
    if (!beginProcessing())
        return;

    const auto settings = beginBlock();
    const float rate = (float) sampleRate;
    const int n = settings.numStages;

    for (int i = 0; i < numSamples; ++i)
    {
        const float advance = (float) i * settings.increment;
        // Wraps the stored phase once the running sum passes two pi; the design below reads phase
        // plus advance.
        if (advance + lfoPhase > twoPi)
            lfoPhase -= twoPi;

        // Between redesigns the chains keep coefficients computed up to seven samples earlier.
        if (updateCounter >= samplesPerUpdate)
        {
            updateCounter = 0;
            const float x = lfoPhase + advance;
            // The right sweep leads by stereoOffset, wrapped back by one cycle.
            float xRight = x + stereoOffset;
            if (xRight > twoPi)
                xRight -= twoPi;
            chains[0].design (sweepAt (x), n, settings.fMin, settings.fMax, rate);
            chains[1].design (sweepAt (xRight), n, settings.fMin, settings.fMax, rate);
        }
        ++updateCounter;

        const float inLeft = left[i];
        const float inRight = right[i];
        // Feedback adds the channel's previous chain output, scaled by at most 0.8, to the input.
        lastOutput[0] = chains[0].run (inLeft + lastOutput[0] * feedbackGain, n);
        // A mono input drives the right chain from the left sample.
        lastOutput[1] = chains[1].run ((monoInput ? inLeft : inRight) + lastOutput[1] * feedbackGain, n);
        left[i] = wetGain * lastOutput[0] + dryGain * inLeft;
        right[i] = wetGain * lastOutput[1] + dryGain * inRight;
    }

    endBlock (numSamples, settings);
}

void EffectStdPhaser18::processMono (float* data, int numSamples, const HostPosition*)
{
    if (!beginProcessing())
        return;

    const auto settings = beginBlock();
    const float rate = (float) sampleRate;
    const int n = settings.numStages;

    for (int i = 0; i < numSamples; ++i)
    {
        const float advance = (float) i * settings.increment;
        if (advance + lfoPhase > twoPi)
            lfoPhase -= twoPi;

        if (updateCounter >= samplesPerUpdate)
        {
            updateCounter = 0;
            // Only chain 0 is redesigned and run. Chain 1 keeps its coefficients, and endBlock
            // clears it past the stage count.
            chains[0].design (sweepAt (lfoPhase + advance), n, settings.fMin, settings.fMax, rate);
        }
        ++updateCounter;

        const float in = data[i];
        lastOutput[0] = chains[0].run (in + lastOutput[0] * feedbackGain, n);
        data[i] = wetGain * lastOutput[0] + dryGain * in;
    }

    endBlock (numSamples, settings);
}
