#include "synth/modulation/RyxADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxADSRTests
{

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 4096;

struct Envelope
{
    explicit Envelope (int style, RyxADSR::Settings s = {}, float holdSeconds = 0.0f)
    {
        env.setHoldTime (holdSeconds);
        env.prepare (rate, blockSize);
        env.start (style, 0.0f, 1.0f, 1.0f);
        env.applySettings (s);
    }

    /** The next n values, computed and copied out as the matrix does. */
    std::vector<float> next (int n)
    {
        std::vector<float> out ((size_t) n);
        for (int done = 0; done < n;)
        {
            const int k = std::min (blockSize, n - done);
            env.computeBlock (0, k);
            env.renderBlock (out.data() + done, 0, k);
            done += k;
        }
        return out;
    }

    RyxADSR env{"Mod Env 1"};
};

// Times in samples are float products (0.001 s × 48000 is a hair above 48), so levels are compared
// within a tolerance.
constexpr float tolerance = 1.0e-5f;

int firstIndexNear (const std::vector<float>& v, float value, int from = 0)
{
    for (int i = from; i < (int) v.size(); ++i)
        if (std::abs (v[(size_t) i] - value) < tolerance)
            return i;
    return -1;
}

float logShape (float x, float e)
{
    return 1.0f - std::log (x * (100.0f * e - 1.0f) + 1.0f) / std::log (100.0f * e);
}
} // namespace

TEST (RyxADSR, AttackAndDecayLengthsByStyle)
{
    // At 48 kHz the analog styles stretch a zero attack to 48 samples and a zero decay to 960.
    const struct
    {
        int style;
        float attack, decay;
        int peakAt, sustainAt;
    } cases[] = {
        {RyxADSR::ryx1, 0.0f, 0.0f, 0, 1},           {RyxADSR::ryx2, 0.0f, 0.0f, 0, 1},
        {RyxADSR::analog, 0.0f, 0.0f, 48, 48 + 960}, {RyxADSR::ryx1Analog, 0.0f, 0.0f, 48, 48 + 960},
        {RyxADSR::ryx2, 0.01f, 0.01f, 480, 960},     {RyxADSR::ryx1Analog, 0.01f, 0.0f, 480, 480 + 960},
    };
    for (const auto& c : cases)
    {
        Envelope e (c.style, {c.attack, c.decay, 0.02f, 0.25f, 0.0f});
        const auto v = e.next (2000);
        EXPECT_EQ (firstIndexNear (v, 1.0f), c.peakAt) << "style " << c.style;
        EXPECT_EQ (firstIndexNear (v, 0.25f, c.peakAt), c.sustainAt) << "style " << c.style;
        if (c.peakAt > 0)
        {
            EXPECT_FLOAT_EQ (v[(size_t) c.peakAt / 2], 0.5f) << "linear attack, style " << c.style;
        }
    }
}

TEST (RyxADSR, HoldOnlyInTheAnalogStyles)
{
    // ADSRhold = 10 ms: the level stays at 1 from the end of the attack for 480 samples more.
    const struct
    {
        int style;
        int samplesAtOne;
    } cases[] = {{RyxADSR::ryx1, 1}, {RyxADSR::ryx2, 1}, {RyxADSR::analog, 481}, {RyxADSR::ryx1Analog, 481}};
    for (const auto& c : cases)
    {
        Envelope e (c.style, {0.001f, 0.1f, 0.02f, 0.0f, 0.0f}, 0.01f);
        const auto v = e.next (3000);
        EXPECT_EQ (std::count_if (v.begin(), v.end(), [] (float x) { return x > 1.0f - tolerance; }),
                   c.samplesAtOne)
            << "style " << c.style;
        EXPECT_EQ (firstIndexNear (v, 1.0f), 48) << "style " << c.style;
    }
}

TEST (RyxADSR, DecayCurves)
{
    // Attack 0, decay 1 s to sustain 0: the sample at t is the decay shape at x = t / 48000.
    const struct
    {
        int style;
        float curve;
        float x;
        float expected;
    } cases[] = {
        {RyxADSR::ryx2, 0.0f, 0.25f, 0.75f}, // curve 0: a straight line
        {RyxADSR::ryx2, 0.5f, 0.25f, std::pow (0.75f, 3.25f)}, // e = 9 × 0.25 + 1
        {RyxADSR::ryx2, 1.0f, 0.5f, std::pow (0.5f, 10.0f)}, // e = 10
        {RyxADSR::ryx1, 0.0f, 0.5f, logShape (0.5f, 1.0f)}, // 1 − log100 (99x + 1)
        {RyxADSR::ryx1, 1.0f, 0.25f, logShape (0.25f, 10.0f)},
        {RyxADSR::ryx1Analog, 0.5f, 0.75f, logShape (0.75f, 3.25f)} // minimum times do not touch a 1 s decay
    };
    for (const auto& c : cases)
    {
        const bool analog = c.style == RyxADSR::ryx1Analog;
        Envelope e (c.style, {0.0f, 1.0f, 0.02f, 0.0f, c.curve});
        const auto v = e.next (48000);
        const int attack = analog ? 48 : 0;
        EXPECT_NEAR (v[(size_t) (attack + (int) (c.x * 48000.0f))], c.expected, 1.0e-5f)
            << "style " << c.style << " curve " << c.curve;
    }
    EXPECT_FLOAT_EQ (logShape (0.0f, 7.0f), 1.0f);
    EXPECT_NEAR (logShape (1.0f, 7.0f), 0.0f, 1.0e-6f);
}

TEST (RyxADSR, VelocityResponse)
{
    const struct
    {
        float sensitivity, velocity, gain;
    } cases[] = {
        {0.0f, 0.3f, 1.0f},    {1.0f, 1.0f, 1.27f},
        {1.0f, 0.0f, 0.0f},    {1.0f, 100.0f / 127.0f, 1.0f},
        {-1.0f, 1.0f, 0.0f},   {-1.0f, 0.0f, 1.27f},
        {0.5f, 0.5f, 0.8175f}, {3.0f, 1.0f, 1.27f}, // modulation past the range is clamped to ±1
    };
    for (const auto& c : cases)
    {
        RyxADSR env ("Amp Env");
        env.prepare (rate, 64);
        env.start (RyxADSR::ryx1, c.sensitivity, c.velocity, 1.0f);
        env.applySettings ({0.0f, 0.0f, 0.02f, 1.0f, 0.0f});
        env.computeBlock (0, 4);
        EXPECT_NEAR (env.getGain(), c.gain, 1.0e-6f) << c.sensitivity << " " << c.velocity;
        EXPECT_NEAR (env.getComputedValues()[2], c.gain, 1.0e-6f);
    }
}

TEST (RyxADSR, AmountScalesAndNegates)
{
    for (float amount : {-1.0f, 0.0f, 0.5f})
    {
        RyxADSR env ("Mod Env 1");
        env.prepare (rate, 64);
        env.start (RyxADSR::ryx1, 0.0f, 1.0f, amount);
        env.applySettings ({0.0f, 0.0f, 0.02f, 0.6f, 0.0f});
        env.computeBlock (0, 8);
        EXPECT_FLOAT_EQ (env.getComputedValues()[4], 0.6f * amount);
        EXPECT_TRUE (env.isRunning());
    }
}

TEST (RyxADSR, ReleaseFallsFromTheLevelReached)
{
    // Straight decay over 1 s from 1 to 0.2: level 0.7 at t = 18000.
    Envelope e (RyxADSR::ryx2, {0.0f, 1.0f, 0.02f, 0.2f, 0.0f});
    e.next (18001);
    EXPECT_NEAR (e.env.getLevel(), 0.7f, 1.0e-5f);
    e.env.release();
    const auto r = e.next (1000);
    EXPECT_NEAR (r[0], 0.7f, 1.0e-5f);
    EXPECT_NEAR (r[480], 0.35f, 1.0e-4f); // straight release over 960 samples
    // The release ends when its position reaches 960 samples: that sample is already 0.
    EXPECT_GT (r[958], 0.0f);
    EXPECT_EQ (r[959], 0.0f);
    EXPECT_FALSE (e.env.isRunning());

    // A release in the middle of the attack starts from the attack's level, not from 1.
    Envelope a (RyxADSR::ryx2, {1.0f, 1.0f, 0.5f, 1.0f, 0.0f});
    a.next (12000);
    a.env.release();
    EXPECT_NEAR (a.next (1)[0], 11999.0f / 48000.0f, 1.0e-5f);

    // A zero release (only through drift or modulation) ends at the first released sample.
    Envelope z (RyxADSR::ryx2, {0.0f, 0.0f, 0.02f, 1.0f, 0.0f});
    z.next (10);
    z.env.release();
    z.env.applySettings ({0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_EQ (z.next (4), std::vector<float> (4, 0.0f));
    EXPECT_FALSE (z.env.isRunning());
}

TEST (RyxADSR, StyleIsTakenAtStartAndStopReturnsToIdle)
{
    Envelope e (RyxADSR::ryx1);
    const struct
    {
        int value, style;
    } cases[] = {
        {7, RyxADSR::ryx1Analog}, {4, RyxADSR::ryx1Analog}, {2, RyxADSR::analog}, {-1, RyxADSR::ryx1}};
    for (const auto& c : cases)
    {
        e.env.start (c.value, 0.0f, 1.0f, 1.0f);
        EXPECT_EQ (e.env.getStyle(), c.style) << c.value;
    }

    e.next (100);
    e.env.stop();
    EXPECT_FALSE (e.env.isRunning());
    EXPECT_EQ (e.next (4), std::vector<float> (4, 0.0f));
}

TEST (RyxADSR, SingleSampleReadsFollowTheBlock)
{
    // The matrix's per-sample mode asks for one sample of the voice's stretch at a time.
    Envelope e (RyxADSR::ryx2, {0.0005f, 0.001f, 0.02f, 0.3f, 0.0f});
    e.env.computeBlock (64, 40);
    std::vector<float> whole (104, -1.0f), single (104, -1.0f);
    e.env.renderBlock (whole.data(), 64, 40);
    for (int k = 0; k < 40; ++k)
        e.env.renderBlock (single.data(), 64 + k, 1);
    EXPECT_EQ (whole, single);
    EXPECT_LT (whole[64], whole[80]); // rising through the attack

    // Outside the computed stretch reads as silence, never past the buffer.
    std::vector<float> outside (8, -1.0f);
    e.env.renderBlock (outside.data(), 0, 8);
    EXPECT_EQ (outside, std::vector<float> (8, 0.0f));
}

TEST (RyxADSR, NewSampleRateRestartsFromIdleWithTheSameTimes)
{
    Envelope e (RyxADSR::ryx2, {0.01f, 0.0f, 0.02f, 0.5f, 0.0f});
    e.env.prepare (96000.0, blockSize);
    EXPECT_FALSE (e.env.isRunning());
    e.env.start (RyxADSR::ryx2, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ (firstIndexNear (e.next (2000), 1.0f), 960);
}

TEST (RyxADSR, DriftShortensAtRandomInTheAnalogStyles)
{
    RyxADSR digital ("Amp Env"), analog ("Amp Env");
    digital.prepare (rate, 64);
    analog.prepare (rate, 64);
    digital.start (RyxADSR::ryx2, 0.0f, 1.0f, 1.0f);
    analog.start (RyxADSR::analog, 0.0f, 1.0f, 1.0f);

    EXPECT_FALSE (digital.shouldDrift (false, 1.0f));
    EXPECT_TRUE (digital.shouldDrift (true, 0.0f));
    EXPECT_TRUE (analog.shouldDrift (false, 0.5f));
    EXPECT_FALSE (analog.shouldDrift (false, 0.0f));

    // "EnvDrift" at 100 % is 0.01: each setting shrinks by up to 1 %, five draws in field order.
    const RyxADSR::Settings s{1.0f, 2.0f, 3.0f, 0.5f, 0.8f};
    juce::Random random (42), expected (42);
    const auto d = RyxADSR::drifted (s, 0.01f, random);
    const float fields[] = {s.attack, s.decay, s.release, s.sustain, s.curve};
    const float drifted[] = {d.attack, d.decay, d.release, d.sustain, d.curve};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ (drifted[i], fields[i] * (1.0f - 0.01f * expected.nextFloat()));
        EXPECT_LE (drifted[i], fields[i]);
        EXPECT_GE (drifted[i], fields[i] * 0.99f);
    }
}

TEST (RyxADSR, ValuesDoNotDependOnTheBlockSize)
{
    // Every stage, entered and left inside blocks of any length, and a release from the sustain
    // and from inside the decay; a full sustain holds at exactly the envelope's gain.
    const struct
    {
        int style;
        RyxADSR::Settings settings;
        int releaseAt;
    } cases[] = {
        {RyxADSR::ryx1, {0.002f, 0.01f, 0.005f, 0.4f, 0.3f}, 3000},
        {RyxADSR::ryx2, {0.002f, 0.01f, 0.005f, 0.4f, 0.7f}, 700},
        {RyxADSR::analog, {0.0f, 0.0f, 0.005f, 0.6f, 0.0f}, 3000},
        {RyxADSR::ryx1Analog, {0.001f, 60.0f, 0.005f, 1.0f, 0.5f}, 3000},
        {RyxADSR::ryx2, {0.001f, 0.0f, 0.0f, 1.0f, 0.0f}, 3000},
    };
    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> runs;
        for (int block : {1, 37, 4096})
        {
            Envelope e (c.style, c.settings, 0.001f);
            std::vector<float> v;
            auto render = [&] (int n) {
                for (int done = 0; done < n; done += block)
                {
                    const int k = std::min (block, n - done);
                    e.env.computeBlock (0, k);
                    v.insert (v.end(), e.env.getComputedValues(), e.env.getComputedValues() + k);
                }
            };
            render (c.releaseAt);
            e.env.release();
            render (4000 - c.releaseAt);
            runs.push_back (v);
        }
        EXPECT_EQ (runs[0], runs[1]) << "style " << c.style;
        EXPECT_EQ (runs[0], runs[2]) << "style " << c.style;
        if (c.settings.sustain != 1.0f)
            continue;
        for (int i = 200; i < 2900; ++i)
            ASSERT_EQ (runs[2][(size_t) i], 1.0f) << "style " << c.style << ", sample " << i;
    }
}
} // namespace RyxADSRTests
