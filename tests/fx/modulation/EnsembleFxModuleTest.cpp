#include "fx/modulation/EnsembleFxModule.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace EnsembleFxModuleTests
{

namespace
{
EnsembleFxModule& ensembleOf (EffectHarness& h)
{
    return *dynamic_cast<EnsembleFxModule*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

/** The positions where a channel peaks above threshold, each the largest of its neighbourhood. */
std::vector<int> peaksOf (const juce::AudioBuffer<float>& b, int channel, float threshold)
{
    std::vector<int> peaks;
    const float* x = b.getReadPointer (channel);
    for (int i = 1; i + 1 < b.getNumSamples(); ++i)
        if (std::abs (x[i]) > threshold && std::abs (x[i]) >= std::abs (x[i - 1]) &&
            std::abs (x[i]) > std::abs (x[i + 1]))
            peaks.push_back (i);
    return peaks;
}
} // namespace

TEST (EnsembleUnit, TenVoicesFiveToASide)
{
    // No sweep, no feedback, the widest spread: an impulse on both inputs comes back from five
    // pre-delays on each side, every voice panned hard to its side.
    EffectHarness harness (FxTypes::ensemble, 44100.0, 512);
    ctrl (harness, 1).setValue (0.0f); // shortest delay 0
    ctrl (harness, 2).setValue (0.0f); // no depth
    ctrl (harness, 4).setValue (0.5f); // 0 % feedback
    ctrl (harness, 6).setValue (1.0f);
    harness.control (1).setValue (1.0f);
    harness.prepareAgain();

    juce::AudioBuffer<float> input (2, 4096);
    input.clear();
    input.setSample (0, 0, 1.0f);
    input.setSample (1, 0, 1.0f);
    const auto out = harness.render (input);

    // A pre-delay of L samples and the one-sample modulated tap: L + 2.
    const std::vector<int> expected{286 + 2, 509 + 2, 905 + 2, 1611 + 2, 2864 + 2};
    EXPECT_EQ (peaksOf (out, 0, 0.1f), expected);
    EXPECT_EQ (peaksOf (out, 1, 0.1f), expected);
    // Each voice at half level (the shortest still gliding in with the tap's smoother).
    for (size_t v = 2; v < expected.size(); ++v)
        EXPECT_NEAR (out.getSample (0, expected[v]), 0.5f, 1e-2f);

    const auto& model = ensembleOf (harness).getEnsemble();
    for (int k = 0; k < EffectDecaMod::numVoices; ++k)
        EXPECT_EQ (model.getPanRight (k), k < 5 ? 0.0f : 1.0f) << k;
}

TEST (EnsembleUnit, ControlsReachTheModel)
{
    EffectHarness harness (FxTypes::ensemble, 44100.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    harness.render (block);

    // A new ensemble at 44.1 kHz.
    const auto& m = ensembleOf (harness).getEnsemble();
    EXPECT_NEAR (m.getMinDelay(), 312.0f, 0.1f);
    EXPECT_NEAR (m.getMaxDelay(), 366.4f, 0.1f);
    EXPECT_NEAR (m.getFeedback(), 0.098f, 1e-4f);
    const float rates[] = {0.7f, 1.245f, 2.214f, 3.936f, 7.0f};
    const int lengths[] = {286, 509, 905, 1611, 2864};
    for (int n = 0; n < 5; ++n)
    {
        EXPECT_NEAR (m.getLfoRate (n), rates[n], 2e-3f) << n;
        EXPECT_EQ (m.getLfoRate (n + 5), m.getLfoRate (n));
        EXPECT_EQ (m.getPreDelayLength (n), lengths[n]);
        EXPECT_EQ (m.getPreDelayLength (n + 5), lengths[n]);
    }

    // Ctrl 5 at one half: every LFO at the base rate; Ctrl 6 at 0: one pre-delay, centred voices.
    ctrl (harness, 5).setValue (0.5f);
    ctrl (harness, 6).setValue (0.0f);
    ctrl (harness, 7).setValue (0.9f); // unused
    harness.render (block);
    for (int k = 0; k < EffectDecaMod::numVoices; ++k)
    {
        EXPECT_NEAR (m.getLfoRate (k), 0.7f, 1e-4f);
        EXPECT_EQ (m.getPreDelayLength (k), 905);
        if (k % 5 != 0)
        {
            EXPECT_EQ (m.getPanRight (k), 0.5f) << k;
        }
    }
}

TEST (EnsembleUnit, VoicesKeepSoundingWhileTheSpreadIsModulated)
{
    // Modulated, the unit runs one sample at a time and the pre-delays move every sample; each
    // move glides from the old read position to the new with weights that add up to 1, so the
    // voices never fall silent.
    EffectHarness harness (FxTypes::ensemble, 48000.0, 256);
    ctrl (harness, 4).setValue (0.5f);
    harness.control (1).setValue (1.0f);
    harness.prepareAgain();
    // The spread jumps between its ends every sample: every voice's pre-delay moves every sample.
    harness.modulate (ctrl (harness, 6), [] (int i) { return i % 2 == 0 ? 0.0f : -1.0f; });

    juce::AudioBuffer<float> input (2, 48000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (input.getWritePointer (c), 0.5f, input.getNumSamples());
    const auto out = harness.render (input);

    // Past the longest pre-delay every window carries the voices: 0.5 in, about 0.5 out per side.
    for (int start = 9600; start + 480 <= out.getNumSamples(); start += 480)
        ASSERT_GT (out.getRMSLevel (0, start, 480), 0.3f) << start;
}

TEST (EnsembleModel, AnEmptyCallMovesTheReadPositionsToTheirTargets)
{
    // A length change glides over the next call; an empty call lands it at once, so a following
    // call reads the new pre-delay from its first sample.
    EffectDecaMod m;
    m.setSampleRate (48000.0);
    m.setParameterValue (EffectDecaMod::minDelayIndex, 0.0);
    m.setParameterValue (EffectDecaMod::amountIndex, 0.0);
    m.setParameterValue (EffectDecaMod::dryWetIndex, 100.0);
    m.setParameterValue (EffectDecaMod::spreadVariationIndex, 0.0);
    m.setParameterValue (EffectDecaMod::preDelayIndex, 1707.0); // about 2000 samples
    float l = 0.0f, r = 0.0f;
    m.processStereo (&l, &r, 0, nullptr, false);

    const int length = m.getPreDelayLength (0);
    std::vector<float> left ((size_t) length + 200, 0.0f), right (left.size(), 0.0f);
    left[0] = right[0] = 1.0f;
    m.processStereo (left.data(), right.data(), (int) left.size(), nullptr, false);
    const auto peak = std::max_element (left.begin(), left.end(),
                                        [] (float a, float b) { return std::abs (a) < std::abs (b); });
    EXPECT_EQ (peak - left.begin(), length + 2);
}
} // namespace EnsembleFxModuleTests
