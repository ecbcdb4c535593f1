#include "fx/FxTypes.h"
#include "fx/space/Ryxv2delayAudioProcessor.h"
#include "fx/space/SpaceTestSupport.h"

#include <limits>

namespace
{
enum Control
{
    timeCtrl,
    divisionCtrl,
    syncCtrl,
    feedbackCtrl,
    offsetCtrl,
    highPassCtrl,
    lowPassCtrl,
    spreadCtrl
};

int ms (double milliseconds)
{
    return (int) std::lround (milliseconds * ChainFixture::sampleRate / 1000.0);
}

class DelayUnitTest : public SpaceUnitFixture
{
protected:
    /** A delay of the type with a free time of ms, the feedback given, fully wet, filters open. */
    void selectFree (int fxType, float ms, float feedbackLevel)
    {
        select (fxType);
        set (syncCtrl, 0.0f);
        set (timeCtrl, (ms - 1.0f) / 3499.0f);
        set (divisionCtrl, (ms - 1.0f) / 3499.0f); // the right time of "Dual Delay"
        set (feedbackCtrl, feedbackLevel);
        slot.parameters.dryWet->setValue (1.0f);
    }

    /** A 4 kHz burst peaking at sample pulseCentre: it has no DC for the high-pass to take and
        lies far below the open low-pass. */
    static juce::AudioBuffer<float> pulse (int numSamples, float left, float right)
    {
        auto b = silence (numSamples);
        for (int i = 0; i <= 2 * pulseCentre; ++i)
        {
            const float phase =
                juce::MathConstants<float>::twoPi * (float) (i - pulseCentre) / (float) pulseCentre;
            const float x = (0.5f + 0.5f * std::cos (0.5f * phase)) * std::cos (4.0f * phase);
            b.setSample (0, i, left * x);
            b.setSample (1, i, right * x);
        }
        return b;
    }

    static constexpr int pulseCentre = 48;

    /** Output for a pulse sent once the ramps and the delay average have settled. */
    juce::AudioBuffer<float> echoesOf (float left, float right, int numSamples)
    {
        render (silence (settle));
        return render (pulse (numSamples, left, right));
    }

    static constexpr int settle = (int) (0.4 * sampleRate);

    /** The echo of a pulse through both lines arrives after expectedMs. */
    void expectEchoAfter (double expectedMs)
    {
        const auto out = echoesOf (1.0f, 1.0f, ms (expectedMs) + ms (100.0));
        // The line adds one sample and loses d / W.
        const double d = expectedMs * sampleRate / 1000.0;
        const double heard = d + 1.0 - d / (0.2 * sampleRate);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (peakIndex (out, ch, 0, out.getNumSamples()) - pulseCentre, heard, 1.0) << expectedMs;
    }
};
} // namespace

TEST_F (DelayUnitTest, ChoosingADelaySetsTheControlsTheirDefaultsAndNames)
{
    const float starts[] = {249.0f / 3499.0f, 1.0f / 7.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f};
    for (int type : {FxTypes::delay, FxTypes::pingPong, FxTypes::dualDelay})
    {
        select (type);
        const auto& p = slot.parameters;
        for (size_t n = 0; n < 8; ++n)
        {
            EXPECT_NEAR (p.ctrl[n]->getValue(), starts[n], 1.0e-6f) << type << " " << n;
            EXPECT_NEAR (p.ctrl[n]->getDefaultValue(), starts[n], 1.0e-6f) << type << " " << n;
        }
        EXPECT_FLOAT_EQ (p.dryWet->getValue(), 0.5f);
        EXPECT_FLOAT_EQ (p.dryWet->getDefaultValue(), 0.5f);
        const bool dual = type == FxTypes::dualDelay;
        EXPECT_EQ (p.ctrl[0]->displayName,
                   dual ? "Insert Fx 1 - Delay Time Left" : "Insert Fx 1 - Delay Time Ms");
        EXPECT_EQ (p.ctrl[1]->displayName,
                   dual ? "Insert Fx 1 - Delay Time Right" : "Insert Fx 1 - Delay Sub Division");
        EXPECT_EQ (p.ctrl[3]->displayName, "Insert Fx 1 - Delay Feedback");
        EXPECT_EQ (p.ctrl[7]->displayName, "Insert Fx 1 - Delay Spread");
        select (FxTypes::none);
    }

    // The unit's own parameters give the texts.
    select (FxTypes::delay);
    auto& delay = dynamic_cast<StereoDelayUnit&> (unit());
    const char* divisions[] = {"1/16", "1/8", "3/16", "1/4", "5/16", "3/8", "1/2", "1 Bar"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (delay.subDivisionParam->getText ((float) i / 7.0f, 100), divisions[i]);
    EXPECT_FLOAT_EQ (delay.delayTimeParam->convertFrom0to1 (0.5f), 1750.5f);
    EXPECT_NEAR (delay.highPassParam->convertFrom0to1 (0.5f), 500.0f, 0.01f);
    EXPECT_NEAR (delay.lowPassParam->convertFrom0to1 (0.5f), 1000.0f, 0.01f);

    // A send ends fully wet; its default stays the unit's.
    chain.sends[0]->setFxType (FxTypes::pingPong);
    EXPECT_FLOAT_EQ (chain.sends[0]->parameters.dryWet->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (chain.sends[0]->parameters.dryWet->getDefaultValue(), 0.5f);
}

TEST_F (DelayUnitTest, EchoesArriveAtTheTimeInMsOrTheTempoDivision)
{
    struct Case
    {
        bool synced;
        int divisionIndex; // or the time in ms when not synced
        double bpm; // 0: no play head; < 0: a play head that reports no position
        double expectedMs;
    };
    // clang-format off
    const Case cases[] = {
        {false, 100, 0.0,   100.0},
        {false, 3,   0.0,   3.0},
        {true,  1,   0.0,   250.0},  // "1/8" at 120 BPM: a host without a play head
        {true,  3,   -1.0,  500.0},  // "1/4", a play head that reports nothing
        {true,  0,   120.0, 125.0},  // "1/16"
        {true,  5,   90.0,  1000.0}, // "3/8" at 90 BPM
        {true,  3,   10.0,  2000.0}, // "1/4" at the slowest tempo, 30 BPM
    };
    // clang-format on
    for (const auto& c : cases)
    {
        FixedTempoPlayHead head (c.bpm, c.bpm > 0.0);
        chain.inserts[0]->updatePlayHead (c.bpm != 0.0 ? &head : nullptr);
        selectFree (FxTypes::delay, c.synced ? 100.0f : (float) c.divisionIndex, 0.0f);
        set (syncCtrl, c.synced ? 1.0f : 0.0f);
        set (divisionCtrl, (float) c.divisionIndex / 7.0f);
        expectEchoAfter (c.expectedMs);
        chain.inserts[0]->updatePlayHead (nullptr);
        select (FxTypes::none);
    }
}

TEST_F (DelayUnitTest, AnUnusableTempoIs120AndAnAbsurdOneTheFastestHostsOffer)
{
    struct Case
    {
        const char* what;
        double bpm;
        double expectedMs; // of "1/4"
    };
    // clang-format off
    const Case cases[] = {
        {"zero",          0.0,                                       500.0},
        {"negative",      -90.0,                                     500.0},
        {"not a number",  std::numeric_limits<double>::quiet_NaN(),  500.0},
        {"infinite",      std::numeric_limits<double>::infinity(),   500.0},
        {"far too fast",  1.0e12,                                    60.0},
        {"below 30 BPM",  20.0,                                      2000.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FixedTempoPlayHead head (c.bpm);
        chain.inserts[0]->updatePlayHead (&head);
        selectFree (FxTypes::delay, 100.0f, 0.0f);
        set (syncCtrl, 1.0f);
        set (divisionCtrl, 3.0f / 7.0f);
        expectEchoAfter (c.expectedMs);
        chain.inserts[0]->updatePlayHead (nullptr);
        select (FxTypes::none);
    }
}

TEST_F (DelayUnitTest, OffsetMovesTheLinesApart)
{
    // Offset at 100 %: the left line 50 ms longer, the right 50 ms shorter.
    selectFree (FxTypes::delay, 100.0f, 0.0f);
    set (offsetCtrl, 1.0f);
    const auto out = echoesOf (1.0f, 1.0f, ms (200.0));
    EXPECT_NEAR (peakIndex (out, 0, 0, out.getNumSamples()) - pulseCentre, ms (150.0), 2);
    EXPECT_NEAR (peakIndex (out, 1, 0, out.getNumSamples()) - pulseCentre, ms (50.0), 2);
}

TEST_F (DelayUnitTest, FeedbackDecaysPerEchoAndPingPongAlternates)
{
    const int t = ms (50.0);
    auto echo = [t] (const juce::AudioBuffer<float>& out, int c, int k) {
        return peak (out, c, k * t - 100, k * t + 200);
    };

    // g: what one pass through the line and its open filters leaves of the burst (about 1).
    selectFree (FxTypes::delay, 50.0f, 0.5f);
    auto out = echoesOf (1.0f, 1.0f, 5 * t);
    const float g = echo (out, 0, 1);
    EXPECT_NEAR (g, 1.0f, 0.02f);
    for (int k = 2; k <= 4; ++k)
        EXPECT_NEAR (echo (out, 0, k), std::pow (0.5f * g, (float) (k - 1)) * g, 0.005f) << k;

    // Ping-pong: a left input leaves left at half its level, then right, then left again.
    selectFree (FxTypes::pingPong, 50.0f, 0.5f);
    out = echoesOf (1.0f, 0.0f, 5 * t);
    for (int k = 1; k <= 4; ++k)
    {
        const int on = k % 2 == 1 ? 0 : 1;
        EXPECT_NEAR (echo (out, on, k), 0.5f * std::pow (0.5f * g, (float) (k - 1)) * g, 0.005f) << k;
        EXPECT_LT (echo (out, 1 - on, k), 0.001f) << k;
    }

    // Dual delay: Ctrl 4 is the level left after half a second of echoes, whatever the time.
    selectFree (FxTypes::dualDelay, 50.0f, 0.5f);
    out = echoesOf (1.0f, 1.0f, 12 * t);
    EXPECT_NEAR (echo (out, 0, 11) / echo (out, 0, 1), 0.5f * std::pow (g, 10.0f), 0.01f);
    EXPECT_NEAR (echo (out, 1, 2) / echo (out, 1, 1), std::pow (0.5f, 0.1f) * g, 0.01f);

    // ... and at 0 it feeds nothing back: one echo only.
    selectFree (FxTypes::dualDelay, 50.0f, 0.0f);
    out = echoesOf (1.0f, 1.0f, 4 * t);
    EXPECT_NEAR (echo (out, 0, 1), g, 0.005f);
    EXPECT_LT (echo (out, 0, 2), 1.0e-4f);
    EXPECT_LT (echo (out, 1, 3), 1.0e-4f);
}

TEST_F (DelayUnitTest, TheFiltersSitInTheLoop)
{
    // A 4 kHz burst through a 1 kHz low-pass at full feedback: each pass takes the filter's
    // gain again.
    selectFree (FxTypes::delay, 50.0f, 1.0f);
    set (lowPassCtrl, 0.5f); // 1000 Hz
    render (silence (settle));
    auto input = silence (ms (160.0));
    for (int i = 0; i < 480; ++i)
    {
        const float w = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / 480.0f);
        const float x =
            w * std::sin (juce::MathConstants<float>::twoPi * 4000.0f * (float) i / (float) sampleRate);
        input.setSample (0, i, x);
        input.setSample (1, i, x);
    }
    const auto out = render (input);
    const int t = ms (50.0);
    const float first = peak (out, 0, t, 2 * t), second = peak (out, 0, 2 * t, 3 * t);
    const float gain = 1.0f / std::sqrt (1.0f + std::pow (4.0f, 4.0f)); // Butterworth at 4 f_c
    EXPECT_NEAR (first, gain, 0.3f * gain);
    EXPECT_NEAR (second / first, gain, 0.3f * gain);
}

TEST_F (DelayUnitTest, ZeroModulationOfGainOffsetAndTimeChangesNothing)
{
    auto& other = *chain.inserts[1];
    select (FxTypes::delay);
    other.setFxType (FxTypes::delay);
    set (offsetCtrl, 0.3f);
    other.parameters.ctrl[offsetCtrl]->setValue (0.3f);
    for (auto* destination : {other.parameters.inputGain, other.parameters.ctrl[offsetCtrl],
                              other.parameters.ctrl[timeCtrl], other.parameters.ctrl[divisionCtrl]})
        modulate (*destination, 0.0f);

    juce::Random random (3);
    auto input = silence (blockSize * 40);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, random.nextFloat() - 0.5f);
    const auto plain = render (input);
    juce::AudioBuffer<float> modulated (input);
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (modulated.getArrayOfWritePointers(), 2, start, blockSize);
        other.unit->processBlock (block, midi);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); i += 7)
            ASSERT_FLOAT_EQ (modulated.getSample (c, i), plain.getSample (c, i)) << c << " " << i;
}

TEST_F (DelayUnitTest, GainsAtTheirMinimumSilenceAndTheBlockKeepsTheHostsFloatMode)
{
    for (auto* gain : {slot.parameters.inputGain, slot.parameters.outputGain})
    {
        select (FxTypes::delay);
        gain->setValue (0.0f); // -61 dB, the lowest position
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
        const auto out = render (constant (0.5f, -0.5f, blockSize * 8));
        EXPECT_FALSE (juce::FloatVectorOperations::areDenormalsDisabled());
        EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        gain->setValue (gain->getDefaultValue());
        select (FxTypes::none);
    }
}

TEST_F (DelayUnitTest, StaysStableWithTheLowPassOpenAtLowRates)
{
    // At 22.05 kHz the 20 kHz low-pass lies above half the rate: it is designed just below it.
    chain.prepareToPlay (22050.0, blockSize);
    selectFree (FxTypes::delay, 5.0f, 1.0f);
    set (lowPassCtrl, 1.0f);
    juce::Random random (5);
    auto input = silence (22050);
    for (int i = 0; i < 512; ++i)
        input.setSample (0, i, random.nextFloat() * 2.0f - 1.0f);
    const auto out = render (input);
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (out.getMagnitude (0, out.getNumSamples()), 8.0f);
}

TEST_F (DelayUnitTest, FiltersSweptEverySampleAtFullFeedbackStayBounded)
{
    // The filters sit in the loop: moving their cutoffs fast must not feed energy into it.
    for (int type : {FxTypes::delay, FxTypes::pingPong, FxTypes::dualDelay})
    {
        selectFree (type, 1.0f, 1.0f);
        for (int control : {highPassCtrl, lowPassCtrl})
        {
            auto& destination = *slot.parameters.ctrl[(size_t) control];
            destination.numConnections = 1;
            destination.ensureModulationBufferSize (blockSize);
        }
        juce::Random random (1);
        auto block = silence (blockSize);
        float loudest = 0.0f, early = 0.0f;
        for (int b = 0; b < 1000; ++b)
        {
            for (int control : {highPassCtrl, lowPassCtrl})
            {
                float* m = slot.parameters.ctrl[(size_t) control]->modulationBuffer.getWritePointer (0);
                const float rate = control == highPassCtrl ? 0.05f : 0.031f;
                for (int i = 0; i < blockSize; ++i)
                    m[i] = std::sin ((float) (b * blockSize + i) * rate);
            }
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, b < 20 ? random.nextFloat() * 2.0f - 1.0f : 0.0f);
            unit().processBlock (block, midi);
            loudest = juce::jmax (loudest, block.getMagnitude (0, blockSize));
            if (b < 100)
                early = loudest;
        }
        // The comb rings with the noise it took in, and never grows past that.
        EXPECT_LT (loudest, 20.0f) << type;
        EXPECT_LE (loudest, early) << type;
        for (int control : {highPassCtrl, lowPassCtrl})
            slot.parameters.ctrl[(size_t) control]->numConnections = 0;
    }
}
