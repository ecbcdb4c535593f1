/*
 * Tests of the hall reverb, run through the shared space-unit fixture: each test has the hall
 * chosen in the fixture's slot, moves its controls with set or modulate, renders buffers through
 * the chain and reads the unit's design through the FdnAudioProcessor accessors. Response checks
 * go through wetResponse, which forces the mix fully wet and lets the smoothers settle over 0.2 s
 * of silence before the impulse, so every measurement starts from a settled unit. The checks cover
 * control defaults and names, the delay design at 44.1 kHz, decay time, stereo decorrelation,
 * early/late balance, stability under extreme or swept settings, fade-in and the gain minimum.
 */
#include "fx/FxTypes.h"
#include "fx/space/FdnAudioProcessor.h"
#include "fx/space/SpaceTestSupport.h"

namespace
{
class HallReverbTest : public SpaceUnitFixture
{
protected:
    HallReverbTest() { select (FxTypes::hall); }

    // A reference dynamic_cast throws std::bad_cast if the slot holds another unit, so this is
    // only used while the hall is chosen.
    FdnAudioProcessor& hall() { return dynamic_cast<FdnAudioProcessor&> (unit()); }

    /** The wet response to an impulse in both channels, after the smoothers have settled. */
    juce::AudioBuffer<float> wetResponse (float seconds)
    {
        // Fully wet first, so the dry impulse does not mask the reverb in what the tests measure.
        slot.parameters.dryWet->setValue (1.0f);
        render (silence ((int) (0.2 * sampleRate)));
        return render (impulse ((int) (seconds * sampleRate), 0, 1.0f, 1.0f));
    }
};
} // namespace

TEST_F (HallReverbTest, ChoosingTheHallSetsItsControlsAndTailLength)
{
    const auto& p = slot.parameters;
    // Only the first six controls have defaults to check; the last two carry the unused name "-".
    const float starts[] = {0.50351f, 0.18367f, 0.5f, 0.2f, 0.39708f, 0.87496f};
    const char* names[] = {"Reverb RT60",
                           "Reverb Late Size",
                           "Reverb Early/Late Mix",
                           "Reverb LFO Amount",
                           "Reverb Low Shelf Cutoff",
                           "Reverb High Shelf Cutoff",
                           "-",
                           "-"};
    for (size_t n = 0; n < 8; ++n)
    {
        if (n < 6)
        {
            EXPECT_NEAR (p.ctrl[n]->getValue(), starts[n], 1.0e-5f) << n;
            EXPECT_NEAR (p.ctrl[n]->getDefaultValue(), starts[n], 1.0e-5f) << n;
        }
        EXPECT_EQ (p.ctrl[n]->displayName, juce::String ("Insert Fx 1 - ") + names[n]);
    }
    EXPECT_FLOAT_EQ (p.dryWet->getValue(), 0.5f);

    // clang-format off
    const std::pair<float, double> tails[] = {{0.50351f, 4.1}, {1.0f, 50.0}, {0.0f, 0.2}};
    // clang-format on
    for (auto [control, seconds] : tails)
    {
        // Ctrl 1 sets the tail: its default position gives 4.1 s, the top 50 s and the bottom 0.2
        // s.
        set (0, control);
        EXPECT_NEAR (hall().getTailLengthSeconds(), seconds, 1.0e-3) << control;
    }
}

TEST_F (HallReverbTest, TheDesignAt44100)
{
    // The rate change comes first and the hall is then chosen anew, so the values below are read
    // at 44.1 kHz.
    chain.prepareToPlay (44100.0, blockSize);
    select (FxTypes::none);
    select (FxTypes::hall);
    const auto& late = hall().getLateNetwork();

    // clang-format off
    const float lineDelays[] = {2011.9f, 2175.8f, 1125.9f, 2685.8f, 1893.2f, 2015.2f, 1294.9f, 2878.2f};
    // Section delays, diffuser delays and capacities are compared exactly as integers; line delays
    // and gains within a tolerance.
    const int sectionDelays[] = {238, 285, 369, 319, 267, 342, 274, 223};
    const float lineGains[] = {0.29771f, 0.29294f, 0.31537f, 0.28101f, 0.29974f, 0.29526f, 0.31360f, 0.27895f};
    const int diffusers[2][10] = {{617, 535, 434, 347, 218, 161, 143, 122, 108, 74},
                                  {603, 547, 416, 364, 236, 161, 139, 131, 111, 78}};
    // clang-format on
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR (late.getLine (i).getDelay(), lineDelays[i], 0.1f) << i;
        EXPECT_EQ (late.getSection (i).delaySamples, sectionDelays[i]) << i;
        EXPECT_NEAR (late.getLineGain (i), lineGains[i], 2.0e-5f) << i;
        // 8820 samples is 0.2 s at 44.1 kHz, and the diffusers' 882 is 0.02 s.
        EXPECT_EQ (late.getLine (i).getCapacity(), 8820);
        EXPECT_EQ (late.getSection (i).getCapacity(), 1543);
    }
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 10; ++k)
        {
            EXPECT_EQ (hall().getDiffuser (c, k).delaySamples, diffusers[c][k]) << c << " " << k;
            EXPECT_EQ (hall().getDiffuser (c, k).getCapacity(), 882);
        }
    // 22050 samples is half a second; tap 17 lies at 0.0797 s, truncated: 44100 × 0.0797 = 3514.77
    // gives 3514.
    EXPECT_EQ (hall().getEarlyReflections().getLength(), 22050);
    EXPECT_EQ (hall().getEarlyReflections().getLeftTap (17), (int) (44100.0 * 0.0797f));
}

TEST_F (HallReverbTest, ReverberationTimeFollowsCtrl1)
{
    for (float seconds : {1.0f, 2.05f, 5.0f})
    {
        // Choosing the hall anew for each time keeps the previous decay from ringing into the next
        // measurement.
        select (FxTypes::none);
        select (FxTypes::hall);
        set (0, hall().rt60Parameter->convertTo0to1 (seconds));
        set (2, 1.0f); // the network alone
        // The response runs 2.5 times the target time, so the measured decay covers enough of it.
        const double rt60 = measureRt60 (wetResponse (2.5f * seconds), sampleRate);
        EXPECT_NEAR (rt60, seconds, 0.2 * seconds) << seconds;
    }
}

TEST_F (HallReverbTest, ChannelsAreDecorrelatedAndTheTailEnds)
{
    // The last-block check below 1e-20 depends on tiny values being flushed here, as they are
    // while the chain runs.
    const juce::ScopedNoDenormals noDenormals; // as the processor runs the chain
    const auto response = wetResponse (30.0f);
    EXPECT_LT (std::abs (correlation (response, (int) (0.1 * sampleRate), (int) (1.5 * sampleRate))), 0.3);
    // 6 × 2.05 s, that is 12.3 s in, after which everything must stay below 1e-6.
    const int from = (int) (6 * 2.05 * sampleRate);
    EXPECT_LT (response.getMagnitude (from, response.getNumSamples() - from), 1.0e-6f);
    EXPECT_LT (response.getMagnitude (response.getNumSamples() - blockSize, blockSize), 1.0e-20f);
}

TEST_F (HallReverbTest, EarlyLateBalance)
{
    // At 0 the wet signal is the early reflections alone: nothing after 0.25 s.
    set (2, 0.0f);
    auto response = wetResponse (1.0f);
    const int after = (int) (0.25 * sampleRate);
    // The peak of the first quarter second is the reference that the later part must fall a
    // thousand times below.
    const float early = response.getMagnitude (0, after);
    EXPECT_GT (early, 0.1f);
    EXPECT_LT (response.getMagnitude (after, response.getNumSamples() - after), 1.0e-3f * early);

    // At 1 the network rings on.
    set (2, 1.0f);
    response = wetResponse (1.0f);
    EXPECT_GT (response.getMagnitude (after, response.getNumSamples() - after), 1.0e-3f);
}

TEST_F (HallReverbTest, ExtremeSettingsStayBounded)
{
    // The longest time at the largest size, the LFO pushed far past its range by modulation.
    set (0, 1.0f);
    // Ctrl 2 at the top gives the largest size; Ctrl 4's modulation of 50 and Ctrl 6's of -3 push
    // both far outside their ranges.
    set (1, 1.0f);
    set (3, 1.0f);
    modulate (*slot.parameters.ctrl[3], 50.0f);
    modulate (*slot.parameters.ctrl[5], -3.0f);
    slot.parameters.dryWet->setValue (1.0f);
    juce::Random random (2);
    auto noise = silence ((int) (10.0 * sampleRate));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    const auto out = render (noise);
    EXPECT_TRUE (allFinite (out));
    // Ten seconds of full-scale noise must come out finite and below 20.
    EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 20.0f);
}

TEST_F (HallReverbTest, FadesInAndItsGainsFollowTheDecibelLaw)
{
    // A new unit opens from silence over a tenth of a second.
    const auto out = render (constant (0.5f, 0.5f, (int) (0.1 * sampleRate)));
    // Ten samples in, the output is still near silence because the new unit opens gradually.
    EXPECT_LT (std::abs (out.getSample (0, 10)), 0.01f);

    // The lowest output gain gives exactly zero, not just a quiet signal; the silence before lets
    // the gain ramp reach it.
    slot.parameters.outputGain->setValue (0.0f); // -61 dB, the lowest position
    render (silence ((int) (0.1 * sampleRate)));
    const auto muted = render (constant (0.5f, 0.5f, blockSize));
    EXPECT_EQ (muted.getMagnitude (0, blockSize), 0.0f);
}

TEST_F (HallReverbTest, ShelvesSweptEverySampleInTheLoopStayBounded)
{
    // The shelves sit in the network's loops; moving their corners every sample at the longest
    // reverberation time must not feed energy into them.
    set (0, 1.0f);
    slot.parameters.dryWet->setValue (1.0f);
    for (int control : {4, 5})
    {
        auto& destination = *slot.parameters.ctrl[(size_t) control];
        // One connection and a sized buffer make the unit read a modulation value for each sample
        // of the block.
        destination.numConnections = 1;
        destination.ensureModulationBufferSize (blockSize);
    }
    juce::Random random (6);
    auto block = silence (blockSize);
    float early = 0.0f, late = 0.0f;
    for (int b = 0; b < 800; ++b)
    {
        for (int control : {4, 5})
        {
            float* m = slot.parameters.ctrl[(size_t) control]->modulationBuffer.getWritePointer (0);
            for (int i = 0; i < blockSize; ++i)
                m[i] = std::sin ((float) (b * blockSize + i) * (control == 4 ? 0.004f : 0.0027f));
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, b < 40 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);
        // Peaks of the first 100 blocks go to early and the rest to late, so the late peak must
        // stay finite and below the early one.
        unit().processBlock (block, midi);
        (b < 100 ? early : late) = juce::jmax (b < 100 ? early : late, block.getMagnitude (0, blockSize));
    }
    EXPECT_TRUE (std::isfinite (late));
    EXPECT_LT (late, early);
}
