/*
 * Checks the comb filter: its delay of four sample periods per cutoff period, with the cutoff held
 * at 50 Hz or more, and the direct path plus an interpolated echo. It also checks long delays at
 * 192 kHz, the teeth and notches of the comb, and that the line's contribution stays within ±2.
 */
#include "synth/filters/RYX1CombFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace FilterTest;

TEST (RYX1CombFilter, DelayFollowsTheCutoffAboveFiftyHertz)
{
    struct Case
    {
        float sampleRate, cutoff;
        double delay;
    };

    RYX1CombFilter f;
    // The delay is 4 × rate / cutoff. 44100 × 4 / 1000 = 176.4, and both 50 Hz and 20 Hz give
    // 3528, the 50 Hz value.
    for (const auto c : {Case{44100, 1000, 176.4}, Case{44100, 20000, 8.82}, Case{44100, 50, 3528},
                         Case{44100, 20, 3528}, Case{96000, 1000, 384}})
    {
        f.prepare (c.sampleRate);
        f.setParameters (true, c.cutoff, 1.0f);
        EXPECT_NEAR (f.getDelay(), c.delay, 1.0e-3 * c.delay) << c.sampleRate << ' ' << c.cutoff;
    }
}

TEST (RYX1CombFilter, ImpulseComesOutAtOnceAndAgainAfterTheInterpolatedDelay)
{
    // Resonance 0.025 gives no feedback: one echo, split between samples 176 and 177.
    RYX1CombFilter f;
    const auto response = impulseResponse (f, 44100.0f, 1000.0f, 0.025f, 400);
    for (size_t i = 0; i < response.size(); ++i)
    {
        // The direct impulse at sample 0, then the 176.4-sample echo split linearly: 0.6 at 176
        // and 0.4 at 177.
        const float expected = i == 0 ? 1.0f : (i == 176 ? 0.6f : (i == 177 ? 0.4f : 0.0f));
        EXPECT_NEAR (response[i], expected, 1.0e-4f) << i;
    }
}

TEST (RYX1CombFilter, TheLowestCutoffsEchoAtTheirDelayAt192kHz)
{
    // 0.08 s at the lowest cutoffs: 15360 samples, beyond a line that would wrap it early.
    RYX1CombFilter f;
    // 20 Hz is held at 50 Hz: 4 × 192000 / 50 = 15360 samples.
    const auto response = impulseResponse (f, 192000.0f, 20.0f, 0.025f, 16000);
    EXPECT_NEAR (f.getDelay(), 15360.0, 0.01);
    EXPECT_NEAR (response[15360] + response[15361], 1.0f, 1.0e-4f); // split by the fractional delay
    // Searches samples 1 to 15359 for any nonzero value, which would be an echo that came too
    // early.
    const auto early =
        std::find_if (response.begin() + 1, response.begin() + 15360, [] (float v) { return v != 0.0f; });
    EXPECT_EQ (early, response.begin() + 15360) << "an echo at sample " << (early - response.begin());
}

TEST (RYX1CombFilter, TeethAtQuarterCutoffMultiplesAndFeedbackRaisesThem)
{
    // 48 kHz, 1 kHz cutoff: a 192-sample delay, teeth every 250 Hz, notches halfway between.
    RYX1CombFilter f;
    // With a 192-sample delay, 1 kHz is a tooth where input and echo add to 2. At 100 Hz the echo
    // lags 0.4 cycles, giving 2 |cos 0.4π| = 0.618. The 500 Hz tooth at full resonance rises to
    // about 2.97.
    expectToneGains (f, 48000.0f,
                     {{1000.0f, 1000.0f, 0.25f, 2.0f, 0.01f},
                      {100.0f, 1000.0f, 0.25f, 0.618f, 0.01f},
                      {500.0f, 1000.0f, 40.0f, 2.965f, 0.02f}});
    // At 125 Hz the echo lags half a cycle and cancels the input.
    EXPECT_LT (toneGain (f, 48000.0f, 125.0f, 1000.0f, 0.25f), 0.01f);
}

TEST (RYX1CombFilter, LineNeverHoldsMoreThanTwo)
{
    RYX1CombFilter f;
    f.prepare (48000.0f);
    // A loud sine at amplitude 100 on a tooth at full resonance; output minus input is what the
    // line adds, and it must never exceed 2.
    const auto input = sine (500.0f, 48000.0f, 4800, 100.0f);
    auto output = input;
    run (f, output, 1000.0f, 40.0f);

    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_LE (std::abs (output[i] - input[i]), 2.0f) << i;
}
