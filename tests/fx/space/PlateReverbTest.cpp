#include "fx/FxTypes.h"
#include "fx/space/PlateforgeReverbAudioProcessor.h"
#include "fx/space/SpaceTestSupport.h"

namespace
{
class PlateReverbTest : public SpaceUnitFixture
{
protected:
    PlateReverbTest() { select (FxTypes::plate); }

    PlateforgeReverbAudioProcessor& plate() { return dynamic_cast<PlateforgeReverbAudioProcessor&> (unit()); }

    /** The wet response to an impulse in both channels, after the gain ramps have settled. */
    juce::AudioBuffer<float> wetResponse (float seconds)
    {
        slot.parameters.dryWet->setValue (1.0f);
        render (silence (blockSize * 4));
        return render (impulse ((int) (seconds * sampleRate), 0, 1.0f, 1.0f));
    }
};
} // namespace

TEST_F (PlateReverbTest, ChoosingThePlateSetsItsControls)
{
    const auto& p = slot.parameters;
    const float starts[] = {0.1068966f, 1.0f / 3.0f, 0.5f, 0.002f, 0.7948718f, 0.0f};
    const char* names[] = {
        "Rt60", "Size", "Input Diffusion", "Mod Depth", "Decay High Damping", "Decay Low Damping", "-", "-"};
    for (size_t n = 0; n < 8; ++n)
    {
        if (n < 6)
        {
            EXPECT_NEAR (p.ctrl[n]->getValue(), starts[n], 1.0e-6f) << n;
            EXPECT_NEAR (p.ctrl[n]->getDefaultValue(), starts[n], 1.0e-6f) << n;
        }
        EXPECT_EQ (p.ctrl[n]->displayName, juce::String ("Insert Fx 1 - ") + names[n]);
    }
    EXPECT_FLOAT_EQ (p.dryWet->getValue(), 0.5f);
    EXPECT_EQ (plate().decayParameter->getCurrentValueAsText(), "2.05 sec");
}

TEST_F (PlateReverbTest, DecayGainAndRateScaledLengths)
{
    // clang-format off
    const float cases[][3] = {{2.05f, 1.0f, 0.6652f}, {15.0f, 0.5f, 1.2150f}, {0.5f, 2.0f, 0.0277f}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR (PlateforgeReverbAudioProcessor::decayGain (c[0], c[1]), c[2], 1.0e-4f);

    // At 48 kHz; the fixed nested lengths do not scale.
    const auto& left = plate().getTank (0);
    const auto& right = plate().getTank (1);
    EXPECT_EQ (left.delay1.getDelay(), 2.0f);
    EXPECT_EQ (right.delay1.getDelay(), 1.0f);
    EXPECT_EQ (left.allPass1.delaySamples, 260);
    EXPECT_EQ (left.allPass2.delaySamples, 426);
    EXPECT_EQ (right.delay4.getDelay(), 17.0f);

    // Size 1: the diffusion delays follow twice the size.
    render (silence (blockSize));
    const int leftDiffusion[] = {343, 457, 892, 1221, 2366, 254};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (plate().getDiffusion().getSection (0, k).delaySamples, leftDiffusion[k]) << k;
    EXPECT_NEAR (plate().getDiffusion().getSection (1, 0).coefficient, 0.5f, 1.0e-6f);
    EXPECT_NEAR (plate().getDiffusion().getSection (1, 3).coefficient, 0.355f, 1.0e-6f);
}

TEST_F (PlateReverbTest, DecayTimeFollowsTheControl)
{
    // The measured time grows with the control and lies near it.
    double last = 0.0;
    for (float seconds : {1.0f, 2.05f, 5.0f})
    {
        select (FxTypes::none);
        select (FxTypes::plate);
        set (0, plate().decayParameter->convertTo0to1 (seconds));
        const double rt60 = measureRt60 (wetResponse (3.0f * seconds), sampleRate);
        EXPECT_GT (rt60, last);
        EXPECT_NEAR (rt60, seconds, 0.35 * seconds) << seconds;
        last = rt60;
    }
}

TEST_F (PlateReverbTest, ChannelsAreDecorrelatedAndTheTailEnds)
{
    const juce::ScopedNoDenormals noDenormals; // as the processor runs the chain
    const auto response = wetResponse (30.0f);
    EXPECT_LT (std::abs (correlation (response, (int) (0.05 * sampleRate), (int) (1.0 * sampleRate))), 0.3);
    EXPECT_TRUE (allFinite (response));
    // -120 dB within six times its decay time, and on down to nothing any float can tell apart.
    const int from = (int) (6 * 2.05 * sampleRate);
    EXPECT_LT (response.getMagnitude (from, response.getNumSamples() - from), 1.0e-6f);
    EXPECT_LT (response.getMagnitude (response.getNumSamples() - blockSize, blockSize), 1.0e-20f);
}

TEST_F (PlateReverbTest, TheLongestDecayStaysBoundedUnderLoudNoise)
{
    set (0, 1.0f); // 15 s
    set (1, 0.0f); // size 0.5: the tank's gain is highest
    set (4, 1.0f);
    slot.parameters.dryWet->setValue (1.0f);
    juce::Random random (9);
    auto noise = silence ((int) (20.0 * sampleRate));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    const auto out = render (noise);
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 100.0f);
}

TEST_F (PlateReverbTest, GainsFollowTheDecibelLaw)
{
    // The input at its lowest position mutes dry and wet alike; 0 dB passes the dry signal whole.
    slot.parameters.inputGain->setValue (0.0f);
    auto out = render (constant (0.5f, 0.5f, blockSize * 4));
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);

    slot.parameters.inputGain->setValue (slot.parameters.inputGain->convertTo0to1 (0.0f));
    slot.parameters.dryWet->setValue (0.0f);
    render (silence (blockSize * 4));
    out = render (constant (0.5f, -0.25f, blockSize));
    EXPECT_NEAR (out.getSample (0, blockSize - 1), 0.5f, 1.0e-5f);
    EXPECT_NEAR (out.getSample (1, blockSize - 1), -0.25f, 1.0e-5f);
}
