/*
 * Tests of the Hallmaker reverb through the shared space-unit fixture: each test has it chosen in
 * the fixture's slot, moves its controls by the indices of the enum below, renders through the
 * chain and inspects the network and clipper through HallmakerAudioProcessor's accessors.
 * wetResponse sets the mix fully wet and renders 0.2 s of silence before the impulse, so responses
 * start from settled ramps. One test drives HallmakerAllPassNetwork directly, with no chain. The
 * checks cover defaults and names, how delays scale with size and rate, the plain-delay case,
 * width, decay, the drive stage and the gain law.
 */
#include "fx/FxTypes.h"
#include "fx/space/HallmakerAudioProcessor.h"
#include "fx/space/SpaceTestSupport.h"

namespace
{
enum
{
    sizeCtrl,
    diffusionCtrl,
    driveCtrl,
    toneCtrl,
    widthCtrl
};

class HallmakerReverbTest : public SpaceUnitFixture
{
protected:
    HallmakerReverbTest() { select (FxTypes::hallmaker); }

    // Throws std::bad_cast if another unit is chosen, so it is only used while the Hallmaker is
    // selected.
    HallmakerAudioProcessor& hallmaker() { return dynamic_cast<HallmakerAudioProcessor&> (unit()); }

    /** The wet response to an impulse in the left channel, after the ramps have settled. */
    juce::AudioBuffer<float> wetResponse (float seconds, float left = 1.0f, float right = 0.0f)
    {
        slot.parameters.dryWet->setValue (1.0f);
        render (silence ((int) (0.2 * sampleRate)));
        return render (impulse ((int) (seconds * sampleRate), 0, left, right));
    }
};
} // namespace

TEST_F (HallmakerReverbTest, ChoosingItSetsItsControls)
{
    const auto& p = slot.parameters;
    // Only the first five controls have defaults to check; the rest carry the name "-".
    const float starts[] = {1.15f / 1.99f, 0.5f / 0.99f, 0.0f, 0.5f, 0.86f};
    const char* names[] = {"Size", "Diffusion", "Drive", "HighPass", "Width", "-", "-", "-"};
    for (size_t n = 0; n < 8; ++n)
    {
        if (n < 5)
        {
            EXPECT_NEAR (p.ctrl[n]->getValue(), starts[n], 1.0e-6f) << n;
            EXPECT_NEAR (p.ctrl[n]->getDefaultValue(), starts[n], 1.0e-6f) << n;
        }
        EXPECT_EQ (p.ctrl[n]->displayName, juce::String ("Insert Fx 1 - ") + names[n]);
    }
    EXPECT_FLOAT_EQ (p.dryWet->getValue(), 0.5f);
    // The drive control's lowest position reads as "Off".
    EXPECT_EQ (hallmaker().driveParameter->getText (0.0f, 100), "Off");
}

TEST_F (HallmakerReverbTest, DelaysFollowSizeAndRateAndTheClipperTheHostRate)
{
    // clang-format off
    const struct { double rate; float size; int longest; } cases[] = {
        {44100.0, 1.0f, 1087}, {88200.0, 1.0f, 2174}, {44100.0, 2.0f, 2174}, {96000.0, 1.0f, 2366}};
    // clang-format on
    for (const auto& c : cases)
    {
        // Each case prepares at its rate and then chooses the unit anew; the silence lets the size
        // ramp settle before section 4 is read.
        chain.prepareToPlay (c.rate, blockSize);
        select (FxTypes::none);
        select (FxTypes::hallmaker);
        set (sizeCtrl, hallmaker().sizeParameter->convertTo0to1 (c.size));
        render (silence ((int) (0.2 * c.rate)));
        // Section 4 scales with both rate and size: 1087 at 44.1 kHz doubles to 2174 at twice
        // either, and 1087 × 96000 / 44100 rounds to 2366.
        EXPECT_EQ (hallmaker().getNetwork().getSection (4).delaySamples, c.longest)
            << c.rate << " " << c.size;
        EXPECT_EQ (hallmaker().getClipper().getSampleRate(), c.rate);
    }
}

TEST (HallmakerAllPassNetwork, TheSmallestSizeGivesTheShortestDelaysAtEveryRate)
{
    // At 8 kHz and size 0.01 several sections round below a sample: a delay of 0 read the whole
    // ring back, the longest delay there is, and the smallest room rang on for seconds.
    for (double rate : {8000.0, 22050.0, 44100.0, 192000.0})
    {
        HallmakerAllPassNetwork network;
        // The network is used on its own; its size-1 delays are the upper bound for the size-0.01
        // ones.
        network.prepare (rate);
        network.setSize (true, 1.0f);
        std::vector<int> atSizeOne;
        for (int k = 0; k < 2 * HallmakerAllPassNetwork::sectionsPerChain; ++k)
            atSizeOne.push_back (network.getSection (k).delaySamples);
        network.setSize (true, 0.01f);
        for (int k = 0; k < 2 * HallmakerAllPassNetwork::sectionsPerChain; ++k)
        {
            // Each section keeps at least one sample of delay, at every rate tried.
            EXPECT_GE (network.getSection (k).delaySamples, 1) << rate << " Hz, section " << k;
            EXPECT_LE (network.getSection (k).delaySamples, atSizeOne[(size_t) k])
                << rate << " Hz, section " << k;
        }
    }
}

TEST_F (HallmakerReverbTest, WithoutDiffusionEachChainIsAPlainDelay)
{
    chain.prepareToPlay (44100.0, blockSize);
    select (FxTypes::none);
    select (FxTypes::hallmaker);
    set (sizeCtrl, hallmaker().sizeParameter->convertTo0to1 (1.0f));
    // With no diffusion and full width, each impulse comes back whole: left at 2543 samples, right
    // at 2539, each at its input level.
    set (diffusionCtrl, 0.0f);
    set (widthCtrl, 1.0f);
    const auto out = wetResponse (0.1f, 1.0f, 0.5f);
    EXPECT_EQ (peakIndex (out, 0, 0, out.getNumSamples()), 2543);
    EXPECT_EQ (peakIndex (out, 1, 0, out.getNumSamples()), 2539);
    EXPECT_NEAR (out.getSample (0, 2543), 1.0f, 1.0e-5f);
    EXPECT_NEAR (out.getSample (1, 2539), 0.5f, 1.0e-5f);
}

TEST_F (HallmakerReverbTest, WidthSizeAndDiffusionShapeTheResponse)
{
    // Width 0: both sides the same; width 1 keeps them apart, and little alike.
    set (widthCtrl, 0.0f);
    auto out = wetResponse (0.2f, 1.0f, 1.0f);
    for (int i = 0; i < out.getNumSamples(); i += 5)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
    set (widthCtrl, 1.0f);
    out = wetResponse (0.2f, 1.0f, 1.0f);
    EXPECT_LT (std::abs (correlation (out, 0, out.getNumSamples())), 0.3);

    // A larger size and more diffusion make the response last longer.
    double last = 0.0;
    for (float size : {0.3f, 1.0f, 2.0f})
    {
        set (sizeCtrl, hallmaker().sizeParameter->convertTo0to1 (size));
        set (diffusionCtrl, 1.0f);
        // At full diffusion the decay must grow with each larger size, so last ends up holding the
        // size-2 value.
        const double decay = measureRt60 (wetResponse (1.0f), sampleRate);
        EXPECT_GT (decay, last) << size;
        last = decay;
    }
    set (diffusionCtrl, 0.3f);
    // Less diffusion at size 2 must shorten the decay below that.
    EXPECT_LT (measureRt60 (wetResponse (1.0f), sampleRate), last);
}

TEST_F (HallmakerReverbTest, TheDriveStageRunsOnlyWithDriveUp)
{
    // The clean reference keeps drive at 0 although modulation is connected; raising it to 0.001
    // must then change the output by more than 0.01.
    modulate (*slot.parameters.ctrl[driveCtrl], 1.0f); // cannot switch it on from 0
    const auto clean = wetResponse (0.1f, 0.5f, 0.5f);
    set (driveCtrl, 0.001f);
    const auto driven = wetResponse (0.1f, 0.5f, 0.5f);
    float difference = 0.0f;
    for (int i = 0; i < clean.getNumSamples(); ++i)
        difference = juce::jmax (difference, std::abs (driven.getSample (0, i) - clean.getSample (0, i)));
    EXPECT_GT (difference, 0.01f);
    EXPECT_TRUE (allFinite (driven));
    // Full drive saturates near the clipper's limit.
    set (driveCtrl, 1.0f);
    // With the modulation disconnected, full drive alone must keep a ±0.8 input below 1.
    slot.parameters.ctrl[driveCtrl]->numConnections = 0;
    const auto loud = render (constant (0.8f, -0.8f, blockSize * 8));
    EXPECT_LT (loud.getMagnitude (0, loud.getNumSamples()), 1.0f);
}

TEST_F (HallmakerReverbTest, GainsFollowTheDecibelLaw)
{
    // The lowest input gain gives exact silence.
    slot.parameters.inputGain->setValue (0.0f);
    auto out = render (constant (0.5f, 0.5f, blockSize * 8));
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);

    // 0 dB input gain with a fully dry mix must pass the input through within 1e-5 once the ramps
    // have settled.
    slot.parameters.inputGain->setValue (slot.parameters.inputGain->convertTo0to1 (0.0f));
    slot.parameters.dryWet->setValue (0.0f);
    render (silence ((int) (0.2 * sampleRate)));
    out = render (constant (0.5f, -0.25f, blockSize));
    EXPECT_NEAR (out.getSample (0, blockSize - 1), 0.5f, 1.0e-5f);
    EXPECT_NEAR (out.getSample (1, blockSize - 1), -0.25f, 1.0e-5f);
}
