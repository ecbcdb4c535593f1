#include "DistortionTestSupport.h"
#include "fx/distortion/DistortionBitCrusher.h"
#include "fx/distortion/DistortionMultiple.h"
#include "fx/distortion/DistortionRingModulatorAnalog.h"

#include <gtest/gtest.h>

using namespace DistortionTest;

TEST (StaticWaveshaper, Curves)
{
    using S = DistortionMultiple;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        int curve;
        float u, y;
    };
    // clang-format off
    const Case cases[] = {
        {S::tanhCurve, 0.5f, std::tanh (0.5f)}, {S::atanCurve, 1.0e9f, 1.0f},  {S::sineCurve, 1.5707964f, 1.0f},
        {S::squareCurve, 0.7f, 0.7f},           {S::squareCurve, -3.0f, -1.0f},
        {S::rectifierCurve, -0.4f, 0.4f},       {S::rectifierCurve, 5.0f, 1.0f},
        {S::wkCurve, 1.0f, 0.99375f},           {S::wkCurve, 4.0f, 2.0f},      {S::wkCurve, -4.0f, -2.0f},
        {S::foldoverCurve, 2.5f, -0.5f},        {S::foldoverCurve, -3.2f, 0.8f}, {S::foldoverCurve, 0.3f, 0.3f},
        {S::foldoverCurve, 5.0f, 1.0f},         {S::foldoverCurve, -7.5f, 0.5f},
        // Closed form: ends for any input, infinities included.
        {S::foldoverCurve, inf, 0.0f},          {S::foldoverCurve, -inf, 0.0f},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_NEAR (S::shape (c.curve, c.u), c.y, 1.0e-5f) << c.curve << " " << c.u;

    // Where u - 1 rounds back to u, the reflection still ends inside the range.
    for (float u : {1.0e30f, -3.0e38f, 16777217.0f})
        EXPECT_LE (std::abs (S::foldover (u)), 1.0f) << u;
}

TEST (StaticWaveshaper, SquarePassesSmallSignalsAndClipsLargeOnes)
{
    constexpr double rate = 48000.0;
    auto model = makeModel (DistortionModels::waveshaper, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f});
    const auto small = run (*model, sine (1000.0f, 0.5f, rate, 4800)).first;
    EXPECT_NEAR (amplitudeAt (small, 1000.0f, rate, 2400), 0.5f, 0.01f);

    model->reset();
    const auto large = run (*model, sine (1000.0f, 4.0f, rate, 4800)).first;
    EXPECT_NEAR (peak (large, 2400), 1.0f, 0.1f);
}

TEST (StaticWaveshaper, RectifierOutputHasNoNegativePartBeforeTheTone)
{
    constexpr double rate = 48000.0;
    // Tone 0.5 is a wide low-pass: the rectified sine stays at or above zero.
    auto model = makeModel (DistortionModels::waveshaper, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 4.0f / 6.0f});
    const auto out = run (*model, sine (200.0f, 0.5f, rate, 4800)).first;
    float lowest = 0.0f;
    for (size_t i = 2400; i < out.size(); ++i)
        lowest = std::min (lowest, out[i]);
    EXPECT_GT (lowest, -0.02f);
}

TEST (ComplexWaveshaper, KeepsThePhaseOrSquashesToTheEnvelope)
{
    constexpr double rate = 48000.0;
    const auto input = sine (1000.0f, 0.1f, rate, 9600);

    // C = 0: a small sine comes out nearly itself, atan of its magnitude being nearly the magnitude.
    auto phaseTrue = makeModel (DistortionModels::complexShaper, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f});
    EXPECT_NEAR (amplitudeAt (run (*phaseTrue, input).first, 1000.0f, rate, 4800), 0.1f, 0.005f);

    // C = 1: the squashed envelope alone, a nearly constant atan (0.1).
    auto envelope = makeModel (DistortionModels::complexShaper, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f});
    const auto out = run (*envelope, input).first;
    float lo = 1.0f, hi = 0.0f;
    for (size_t i = 4800; i < out.size(); ++i)
    {
        lo = std::min (lo, out[i]);
        hi = std::max (hi, out[i]);
    }
    EXPECT_NEAR (lo, std::atan (0.1f), 0.01f);
    EXPECT_NEAR (hi, std::atan (0.1f), 0.01f);

    envelope->reset();
    EXPECT_EQ (peak (run (*envelope, Signal (512, 0.0f)).first), 0.0f);
}

TEST (RingModulator, MultipliesSmallSignalsWithTheCarrier)
{
    constexpr double rate = 48000.0;
    const float rate1Hz = 0.1904762f;
    EXPECT_NEAR (DistortionRingModulatorAnalog::carrierFrequencyFor (rate1Hz), 1.0f, 1.0e-4f);
    EXPECT_NEAR (DistortionRingModulatorAnalog::carrierFrequencyFor (1.0f), 8161.0f, 1.0f);

    // Carrier 1000 Hz (Rate from 200^(2.1 r - 0.4) = 1000) times a 300 Hz tone: sum and
    // difference at 1300 and 700 Hz, each with half the product gain 4 / width (width 2.4 at
    // "Diode" 1, whose knee holds the whole carrier), and nothing left at 300 Hz.
    const float rate1000 = (std::log (1000.0f) / std::log (200.0f) + 0.4f) / 2.1f;
    auto model = makeModel (DistortionModels::ringModulator, rate, {1.0f, 0.0f, 0.0f, 1.0f, 0.5f, rate1000});
    const auto out = run (*model, sine (300.0f, 0.05f, rate, 48000)).first;
    const float productGain = 4.0f / 2.4f;
    EXPECT_NEAR (amplitudeAt (out, 1300.0f, rate, 0), 0.5f * productGain * 0.05f, 0.005f);
    EXPECT_NEAR (amplitudeAt (out, 700.0f, rate, 0), 0.5f * productGain * 0.05f, 0.005f);
    EXPECT_LT (amplitudeAt (out, 300.0f, rate, 0), 0.001f);

    // Silence gives exactly silence for any carrier.
    model->reset();
    EXPECT_EQ (peak (run (*model, Signal (4800, 0.0f)).first), 0.0f);
}

TEST (RingModulator, FeedbackAboveHalfActsAsHalfAndThePhaseStaysBounded)
{
    constexpr double rate = 16000.0;
    const auto input = noise (0.5f, 8192);
    auto half = makeModel (DistortionModels::ringModulator, rate, {2.0f, 0.5f, 0.3f, 0.5f, 0.5f, 1.0f});
    auto full = makeModel (DistortionModels::ringModulator, rate, {2.0f, 1.0f, 0.3f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ (run (*half, input).first, run (*full, input).first);

    // The fastest carrier, limited below Nyquist, runs for a minute.
    auto model = makeModel (DistortionModels::ringModulator, rate, {1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f});
    run (*model, Signal (1, 0.0f));
    EXPECT_NEAR (dynamic_cast<DistortionRingModulatorAnalog&> (*model).getCarrierFrequency(),
                 0.49f * 16000.0f, 0.01f);
    Signal block (4096, 0.1f);
    for (int i = 0; i < 240; ++i)
        run (*model, block);
    const auto out = run (*model, block).first;
    EXPECT_LE (peak (out), 2.0f);
}

TEST (BitCrusher, DepthAndRate)
{
    using B = DistortionBitCrusher;
    constexpr double rate = 48000.0;

    // 16 bits, Rate 0: the soft curve every sample (through the wide tone low-pass).
    auto model = makeModel (DistortionModels::bitCrusher, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f});
    Signal dc (4800, 0.5f);
    EXPECT_NEAR (run (*model, dc).first.back(), B::softCurve (0.5f), 1.0e-3f);
    EXPECT_NEAR (B::softCurve (1.0f), 1.0f, 1.0e-6f);

    // 2 bits: an input of 1 becomes the code 16384 / 32767, then the soft curve twice.
    model = makeModel (DistortionModels::bitCrusher, rate, {1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f});
    EXPECT_EQ (dynamic_cast<B&> (*model).getDepthIndex(), 0);
    const auto twoBits = run (*model, Signal (4800, 1.0f)).first;
    EXPECT_EQ (dynamic_cast<B&> (*model).getDepthIndex(), 14);
    EXPECT_NEAR (twoBits.back(), B::softCurve (B::softCurve (16384.0f / 32767.0f)), 1.0e-3f);
    // Inputs beyond full scale are limited first: the same code.
    model->reset();
    EXPECT_NEAR (run (*model, Signal (4800, 30.0f)).first.back(), twoBits.back(), 1.0e-6f);

    // Rate 0.5 holds each output for 50 frames, Rate 1 for 200.
    for (auto [r, period] : {std::pair{0.5f, 50}, std::pair{1.0f, 200}})
    {
        model = makeModel (DistortionModels::bitCrusher, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, r});
        run (*model, Signal (1, 0.0f));
        EXPECT_EQ (dynamic_cast<B&> (*model).getRatePeriod(), period);
    }
}
