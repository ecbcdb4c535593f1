/*
 * Tests the disperser effect: how Ctrl 1 maps to a stage count, what choosing the type does to a
 * slot's controls and mix, and how the controls become each channel's filter stages, cutoff,
 * resonance, feedback and coefficient at two sample rates. They also check one all-pass stage's
 * impulse response by hand and the dry/wet mix at both ends. The fixture puts a switched-on
 * disperser into the chain's first insert slot, and unit() reaches that slot's unit as a
 * disperser.
 */
#include "fx/ChainTestSupport.h"
#include "fx/DisperserFxModule.h"
#include "fx/FxTypes.h"

#include <cmath>

namespace
{
class DisperserTest : public ChainFixture
{
protected:
    DisperserTest()
    {
        slot.setFxType (FxTypes::disperser);
        slot.parameters.active->setValue (1.0f);
    }

    // Meaningful only while the slot's type stays the disperser that the constructor chose.
    DisperserFxModule& unit() { return *dynamic_cast<DisperserFxModule*> (slot.unit.get()); }

    FxModule& slot = *chain.inserts[0];
};
} // namespace

TEST (DisperserStages, FollowCtrl1)
{
    // Beyond the ends 0 → 20 and 1 → 80, values outside the range give 6 below and 80 above, so
    // the low side is not held at 20.
    const std::pair<float, int> cases[] = {{0.0f, 20}, {1.0f, 80}, {0.35f, 41}, {0.5f, 50},
                                           {-1.0f, 6}, {2.0f, 80}, {0.2f, 32}};
    for (auto [control, stages] : cases)
        EXPECT_EQ (DisperserFxModule::stagesForControl (control), stages) << control;
}

TEST_F (DisperserTest, ChoosingItSetsTheControlsAndTheMix)
{
    const auto& p = slot.parameters;
    // Choosing the type sets both the value and the default of the first three controls and of the
    // mix.
    const float starts[] = {0.35f, 0.21f, 0.513f};
    for (size_t n = 0; n < 3; ++n)
    {
        EXPECT_FLOAT_EQ (p.ctrl[n]->getValue(), starts[n]);
        EXPECT_FLOAT_EQ (p.ctrl[n]->getDefaultValue(), starts[n]);
    }
    EXPECT_FLOAT_EQ (p.dryWet->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (p.dryWet->getDefaultValue(), 0.5f);
    EXPECT_EQ (p.ctrl[0]->displayName, "Insert Fx 1 - Num Poles");
    EXPECT_EQ (p.ctrl[2]->displayName, "Insert Fx 1 - Resonance");
    EXPECT_EQ (p.ctrl[7]->displayName, "Insert Fx 1 - -");
    // The frequency control's 0.21 shows as a percentage with two decimals.
    EXPECT_EQ (unit().frequency->getCurrentValueAsText(), "21.00 %");

    // A send ends fully wet; the default the unit gave stays.
    auto& send = *chain.sends[1];
    // A send gets a fully wet mix, while the mix default stays at the unit's 0.5.
    send.setFxType (FxTypes::disperser);
    EXPECT_FLOAT_EQ (send.parameters.dryWet->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (send.parameters.dryWet->getDefaultValue(), 0.5f);
    EXPECT_EQ (send.parameters.ctrl[1]->displayName, "Send Fx 2 - Frequency");
}

TEST_F (DisperserTest, ControlsMapToStagesFrequencyResonanceAndFeedback)
{
    // A new sample rate's coefficients apply from the first block, with no control moved.
    for (double rate : {48000.0, 96000.0})
    {
        // Preparing again at the new rate and running one block must be enough for the filters to
        // pick up that rate.
        chain.prepareToPlay (rate, blockSize);
        run (constant (0.1f, 0.1f, 64), 64);

        // 0.21^(1/0.3) ≈ 0.0055, times 19980 is about 110, plus 20.
        const float cutoff = 20.0f + 19980.0f * std::pow (0.21f, 1.0f / 0.3f); // about 130 Hz
        const float resonance = 0.25f + 39.75f * 0.513f; // about 20.64
        const float x = 3.1415927f * cutoff / (float) rate;
        for (int c = 0; c < 2; ++c)
        {
            const auto& filter = unit().getFilter (c);
            // 41 stages come from Ctrl 1 at 0.35, as in the stage-count table.
            EXPECT_EQ (filter.getNumStages(), 41);
            EXPECT_NEAR (filter.getCutoff(), cutoff, 0.01f);
            EXPECT_NEAR (filter.getResonance(), resonance, 1.0e-4f);
            // (20.64 - 0.025) / 39.975 ≈ 0.516, times -0.9999.
            EXPECT_NEAR (filter.getFeedback(), -0.9999f * (resonance - 0.025f) / 39.975f, 1.0e-6f);
            EXPECT_NEAR (filter.getFeedback(), -0.516f, 0.001f);
            EXPECT_NEAR (filter.getCoefficient(), (1.0f - x) / (1.0f + x), 1.0e-6f);
        }
    }
}

TEST (DisperserFilter, SingleStageImpulseResponse)
{
    struct Case
    {
        float feedback;
        std::array<float, 4> response;
    };
    // One stage with a = 0.5: y[n] = a·u[n] + a·y[n-1] - u[n-1], u[n] = x[n] + feedback·y[n-1].
    const Case cases[] = {
        {0.0f, {0.5f, -0.75f, -0.375f, -0.1875f}},
        {-0.5f, {0.5f, -0.875f, 0.03125f, -0.4296875f}},
    };
    constexpr float rate = 48000.0f;
    // a = (1 - 1/3) / (1 + 1/3) = 0.5.
    const float cutoff = rate / (3.0f * 3.1415927f); // pi·fc/fs = 1/3, so a = 0.5

    for (const auto& c : cases)
    {
        DisperserAPFilter filter;
        filter.prepare (rate);
        filter.setNumStages (1);
        // Inverts the feedback mapping: feedback 0 needs resonance 0.025, and -0.5 needs about
        // 20.01.
        const float resonance = 0.025f + 39.975f * -c.feedback / 0.9999f;
        const std::array<float, 4> cutoffs{cutoff, cutoff, cutoff, cutoff};
        const std::array<float, 4> resonances{resonance, resonance, resonance, resonance};
        std::array<float, 4> samples{1.0f, 0.0f, 0.0f, 0.0f};

        // Cutoff and resonance are given per sample. With feedback 0: y0 = 0.5, then y1 = 0.5·0.5
        // - 1 = -0.75, then y2 = 0.5·(-0.75) = -0.375.
        filter.processBlock (samples.data(), cutoffs.data(), resonances.data(), 4);
        EXPECT_NEAR (filter.getCoefficient(), 0.5f, 1.0e-6f);
        EXPECT_NEAR (filter.getFeedback(), c.feedback, 1.0e-6f);
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR (samples[i], c.response[i], 1.0e-5f) << "feedback " << c.feedback << ", sample " << i;
    }
}

TEST_F (DisperserTest, TheMixRunsFromDryToWet)
{
    juce::Random random (11);
    auto input = constant (0.0f, 0.0f, 1024);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, random.nextFloat() - 0.5f);

    // Dry: the input itself.
    slot.parameters.dryWet->setValue (0.0f);
    // Preparing restarts the unit with its mix where the control is and clears the stages, so the
    // mix change needs no ramp.
    chain.prepareToPlay (sampleRate, blockSize);
    auto out = run (input, 256);
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (out.getSample (1, i), input.getSample (1, i), 1.0e-6f) << i;

    // Wet: from cleared stages the first sample passes each of the 41 stages once, times a.
    slot.parameters.dryWet->setValue (1.0f);
    chain.prepareToPlay (sampleRate, blockSize);
    out = run (input, 256);
    // The coefficient is read back from the unit, so the check holds for whatever cutoff the rate
    // gives.
    const float a = unit().getFilter (0).getCoefficient();
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (out.getSample (c, 0), std::pow (a, 41.0f) * input.getSample (c, 0), 1.0e-6f);
}
