#include "fx/ChainTestSupport.h"

#include <cmath>

namespace
{
class MasterEqTest : public ChainFixture
{
protected:
    MasterEqTest() { chain.eqActive = true; }

    void setBand (int band, float frequency, float q, float gainDb)
    {
        auto& p = chain.masterEq.bandParameters;
        p.frequency[(size_t) band]->setValue (p.frequency[(size_t) band]->convertTo0to1 (frequency));
        p.q[(size_t) band]->setValue (p.q[(size_t) band]->convertTo0to1 (q));
        p.gain[(size_t) band]->setValue (p.gain[(size_t) band]->convertTo0to1 (gainDb));
    }

    static juce::AudioBuffer<float> sine (float frequency, int numSamples)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x =
                0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
            b.setSample (0, i, x);
            b.setSample (1, i, x);
        }
        return b;
    }

    /** Output over input level of a tone, measured over the last tenth of a second. */
    float toneGain (float frequency)
    {
        const int length = (int) sampleRate;
        const auto in = sine (frequency, length);
        const auto out = run (in, 512);
        const int tail = length / 10;
        return out.getRMSLevel (1, length - tail, tail) / in.getRMSLevel (1, length - tail, tail);
    }
};
} // namespace

TEST_F (MasterEqTest, AllGainsAtZeroDecibelsAreTransparent)
{
    juce::Random random (3);
    juce::AudioBuffer<float> input (2, 4096);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    // Steady, then with every band ramping to a new frequency and Q (the per-sample path), then
    // with a loud band bypassed.
    auto expectTransparent = [&] (const char* what) {
        const auto out = run (input, 256);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (out.getSample (c, i), input.getSample (c, i), 1.0e-5f)
                    << what << " " << c << " " << i;
    };
    expectTransparent ("defaults");
    for (int band = 0; band < MasterEq::numBands; ++band)
        setBand (band, 300.0f + 2000.0f * (float) band, 3.0f, 0.0f);
    expectTransparent ("ramping");
    setBand (2, 1000.0f, 1.0f, 12.0f);
    chain.masterEq.bypass[2]->setValue (1.0f);
    expectTransparent ("bypassed");
    EXPECT_TRUE (chain.masterEq.bypassed[2]);
}

TEST_F (MasterEqTest, BandGainsAtTheirFrequencies)
{
    struct Case
    {
        int band;
        float corner, probe, tolerance;
    };
    // Peaking bands at their centre; shelves far beyond their corner.
    const Case cases[] = {
        {1, 1000.0f, 1000.0f, 0.01f},
        {2, 3000.0f, 3000.0f, 0.01f},
        {0, 2000.0f, 50.0f, 0.02f},
        {3, 300.0f, 12000.0f, 0.02f},
    };
    const float expected = std::pow (10.0f, 12.0f / 20.0f); // 3.981
    for (const auto& c : cases)
    {
        for (int band = 0; band < MasterEq::numBands; ++band)
            setBand (band, MasterEq::defaultFrequencies[band], MasterEq::defaultQ, 0.0f);
        setBand (c.band, c.corner, 0.707f, 12.0f);
        EXPECT_NEAR (toneGain (c.probe) / expected, 1.0f, c.tolerance) << "band " << c.band;
    }
}

TEST_F (MasterEqTest, FrequenciesAboveTheLimitAreClamped)
{
    chain.prepareToPlay (44100.0, blockSize);
    const float limit = 0.49f * 44100.0f; // 21609 Hz

    // A second equaliser that is asked for the limit itself gives the same coefficients.
    TestProcessor otherOwner;
    RyxFxProcessor reference (otherOwner);
    reference.prepareToPlay (44100.0, blockSize);
    reference.eqActive = true;

    auto& p = chain.masterEq.bandParameters;
    p.frequency[1]->setValue (1.0f); // 24000 Hz
    p.gain[1]->setValue (p.gain[1]->convertTo0to1 (6.0f));
    auto& r = reference.masterEq.bandParameters;
    r.frequency[1]->setValue (r.frequency[1]->convertTo0to1 (limit));
    r.gain[1]->setValue (r.gain[1]->convertTo0to1 (6.0f));

    auto block = constant (0.0f, 0.0f, 512);
    chain.process (block, midi);
    reference.process (block, midi);
    EXPECT_EQ (chain.masterEq.frequencySmoother[1].target, limit);

    // A modulation that pushes past the limit is held there too.
    modulate (*p.frequency[1], 0.5f);
    chain.process (block, midi);
    reference.process (block, midi);

    const auto& a = chain.masterEq.filters[1][1];
    const auto& b = reference.masterEq.filters[1][1];
    EXPECT_FLOAT_EQ (a.b0, b.b0);
    EXPECT_FLOAT_EQ (a.b1, b.b1);
    EXPECT_FLOAT_EQ (a.a1, b.a1);
    EXPECT_FLOAT_EQ (a.a2, b.a2);
}

TEST_F (MasterEqTest, AGainModulatedToSilenceKeepsTheFilterFinite)
{
    // A modulation far below the range asks for a gain of 0, where the formulas divide by zero.
    for (auto* gain : chain.masterEq.bandParameters.gain)
        modulate (*gain, -5.0f);

    const auto out = run (constant (0.5f, -0.5f, 2048), 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (out.getSample (c, i))) << c << " " << i;
    EXPECT_LT (std::abs (out.getSample (0, 2047)), 0.01f); // the peaking bands cut deeply
}
