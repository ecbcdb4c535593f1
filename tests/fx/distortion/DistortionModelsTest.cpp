/*
 * Checks the model registry and the texts: each index's name, category, short name, parameter
 * names, defaults and choice parameter, how control values read as text, and the comb that the
 * feedback and resonance controls drive. create returns null for indices outside 0 to count - 1,
 * and every case builds a fresh model, so nothing carries between cases. The comb tests set a rate
 * and resonance, process one sample so the model works out its delay, then read getTargetDelay;
 * the diode clipper stands in as the host for these.
 */
#include "DistortionTestSupport.h"

#include <gtest/gtest.h>

using namespace DistortionTest;

TEST (DistortionModels, NamesAndParameterDefaults)
{
    // One row per model index, in index order; choiceParameter -1 means no choice parameter, and
    // numChoices is then 0.
    struct Case
    {
        const char *name, *category, *shortName;
        std::array<const char*, 3> parameters;
        std::array<float, 3> defaults;
        int choiceParameter, numChoices;
    };
    // clang-format off
    const Case cases[] = {
        {"Static waveshaper", "Static Waveshaping", "MULTIPLE", {"Hi-Pass", "Tone", "Shape"}, {0.0f, 0.5f, 0.0f}, 2, 7},
        {"Complex waveshaper", "Static Waveshaping", "COMPLEX", {"HP", "Tone", "Complex"}, {0.0f, 0.5f, 0.0f}, -1, 0},
        {"Ring Modulator", "Static Waveshaping", "RMODA", {"Diode", "Tone", "Rate"}, {0.5f, 0.5f, 0.0f}, -1, 0},
        {"Bit Crusher", "Static Waveshaping", "BITC", {"Depth", "Tone", "Rate"}, {0.0f, 0.5f, 0.0f}, 0, 15},
        {"Triode warmer", "Analog Modeling", "TRIODE", {"Hi-Pass", "Tone", "Tube"}, {0.0f, 0.5f, 1.0f}, 2, 3},
        {"Guitar Combo", "Analog Modeling", "COMBO", {"HP", "Tone", "Level"}, {0.0f, 0.5f, 0.5f}, -1, 0},
        {"Diode Clipper", "Analog Modeling", "DIODE", {"HP", "Tone", "Shape"}, {0.0f, 0.5f, 0.0f}, -1, 0},
        {"Tape saturation", "Tape recorder emulation", "TAPE", {"LP", "Hiss", "Emph."}, {0.5f, 0.0f, 0.3f}, -1, 0},
        {"Brassification", "Miscanellous", "BRASS", {"Amount", "Tone", "Shape"}, {0.4f, 0.5f, 0.0f}, -1, 0},
        {"Compression", "Miscanellous", "COMP", {"Ratio", "Release", "Attack"}, {0.0f, 0.2f, 0.0f}, -1, 0},
        {"Limiter", "Miscanellous", "LIMT", {"Lookahead", "SideTone", "Release"}, {0.0f, 0.5f, 0.2f}, -1, 0},
    };
    // clang-format on
    ASSERT_EQ (std::size (cases), (size_t) DistortionModels::count);
    // Indices on both sides of the valid range give no model.
    EXPECT_EQ (DistortionModels::create (-1), nullptr);
    EXPECT_EQ (DistortionModels::create (DistortionModels::count), nullptr);

    for (int index = 0; index < DistortionModels::count; ++index)
    {
        const auto& c = cases[index];
        const auto model = DistortionModels::create (index);
        EXPECT_EQ (model->getName(), c.name);
        EXPECT_EQ (model->getCategory(), c.category);
        EXPECT_EQ (model->getShortName(), c.shortName);
        EXPECT_EQ (model->getNumParameters(), 3);
        // A freshly created model, before any setParameters, already has drive 1 and feedback 0.
        EXPECT_EQ (model->getDrive(), 1.0f);
        EXPECT_EQ (model->getFeedback(), 0.0f);
        for (int p = 0; p < 3; ++p)
        {
            EXPECT_EQ (model->getParameterName (p), c.parameters[(size_t) p]) << index;
            // Exact comparison: the stored default must equal the listed float.
            EXPECT_EQ (model->getParameter (p), c.defaults[(size_t) p]) << index;
            EXPECT_EQ (model->isParameterChoice (p), p == c.choiceParameter) << index;
            // Parameters that are not choices report an empty choice list.
            EXPECT_EQ (model->getParameterChoices (p).size(), p == c.choiceParameter ? c.numChoices : 0);
        }
    }
}

TEST (DistortionModels, Texts)
{
    using M = DistortionModels::Index;
    struct Case
    {
        int model, parameter;
        float value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {M::waveshaper, 0, 0.0f, "20.00 Hz"}, {M::waveshaper, 0, 0.5f, "2517.50 Hz"},
        {M::waveshaper, 1, 0.125f, "12 %"},   {M::waveshaper, 1, 0.135f, "14 %"},
        {M::waveshaper, 2, 0.5f, "square"},   {M::waveshaper, 2, 1.0f, "foldover"}, {M::waveshaper, 2, 2.0f, ""},
        {M::complexShaper, 0, 0.0f, "20.00 Hz"}, {M::complexShaper, 2, 0.5f, "50 %"},
        {M::ringModulator, 0, 0.5f, "50 %"},  {M::ringModulator, 2, 0.0f, "0.12 Hz"},
        {M::ringModulator, 2, 0.1904762f, "1.00 Hz"},
        {M::bitCrusher, 0, 0.0f, "16 bits"},  {M::bitCrusher, 0, 1.0f, "2 bits"}, {M::bitCrusher, 0, 0.5f, "9 bits"},
        {M::bitCrusher, 2, 1.0f, "100 %"},
        {M::tubeDrive, 0, 0.0f, "20.00Hz"},   {M::tubeDrive, 2, 0.0f, "12AU7"},    {M::tubeDrive, 2, 1.0f, "12AX7"},
        // The combo's "HP" reads the small-signal corner its stages give.
        {M::highGain, 0, 0.0f, "160.10 Hz"},  {M::highGain, 0, 1.0f, "8005.00 Hz"}, {M::highGain, 2, 0.5f, "50 %"},
        {M::diodeClipper, 0, 1.0f, "20000.00 Hz"}, {M::diodeClipper, 2, 0.333f, "33 %"},
        {M::tape, 0, 0.0f, "20.00 Hz"},       {M::tape, 1, 0.0f, "0 %"},           {M::tape, 3, 0.5f, ""},
        {M::brassification, 0, 0.4f, "40 %"},
        {M::compressor, 0, 0.0f, "1.00:1"},   {M::compressor, 1, 0.0f, "0.10 s"},  {M::compressor, 2, 0.0f, "0.10 ms"},
        {M::compressor, 0, 1.0f, "20.00:1"},  {M::compressor, 1, 1.0f, "4.00 s"},  {M::compressor, 2, 1.0f, "30.00 ms"},
        {M::limiter, 0, 0.0f, "0.010 ms"},    {M::limiter, 1, 0.0f, "-100.00%"},   {M::limiter, 2, 0.0f, "50.00 ms"},
        {M::limiter, 0, 1.0f, "5.000 ms"},    {M::limiter, 1, 1.0f, "100.00%"},    {M::limiter, 2, 1.0f, "500.00 ms"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (DistortionModels::create (c.model)->getParameterText (c.parameter, c.value), c.text)
            << c.model << " " << c.parameter << " " << c.value;

    // The drive reads the gain the unit applies: 0 .. 40 dB, linear in the control.
    const auto shaper = DistortionModels::create (M::waveshaper);
    // Linear in the control: 0.5 reads 20 dB, half of the 40 dB span.
    EXPECT_EQ (shaper->getDecibelText (0.0f), "0.0 dB");
    EXPECT_EQ (shaper->getDecibelText (0.5f), "20.0 dB");
    EXPECT_EQ (shaper->getDecibelText (1.0f), "40.0 dB");
    // The same 10 Hz to 15 kHz span the comb delay test below uses for resonance 0 and 1.
    EXPECT_EQ (shaper->getFrequencyText (0.0f), "10.00 Hz");
    EXPECT_EQ (shaper->getFrequencyText (1.0f), "15000.00 Hz");
    // The compressor's reading spans -30 to +10 dB, not the 0 to 40 dB of the shaper.
    EXPECT_EQ (DistortionModels::create (M::compressor)->getDecibelText (0.0f), "-30.0 dB");
    EXPECT_EQ (DistortionModels::create (M::compressor)->getDecibelText (1.0f), "10.0 dB");
    EXPECT_EQ (DistortionModels::create (M::limiter)->getDecibelText (1.0f), "10.0 dB");
    // The limiter's reading falls as the control rises: 30 dB at 0.1, 10 dB at 1.
    EXPECT_EQ (DistortionModels::create (M::limiter)->getDecibelText (0.1f), "30.0 dB");
}

// Delay is rate / 2 / frequency: 44100 at 10 Hz gives 2205, at 15 kHz 1.47. At 22050 Hz, 15 kHz is
// above Nyquist, so the frequency is held at 0.49 of the rate, 10804.5 Hz, and the delay is 1 /
// 0.98.
TEST (DistortionModels, CombDelayIsHalfAPeriodOfTheResonanceBelowNyquist)
{
    struct Case
    {
        double rate;
        float resonance, delay;
    };
    // 10 Hz at 0, 15 kHz at 1; the frequency stays below Nyquist, so the comb never reads the
    // slot it is about to write.
    const Case cases[] = {{44100.0, 0.0f, 2205.0f},
                          {44100.0, 1.0f, 1.47f},
                          {22050.0, 1.0f, 1.0f / 0.98f},
                          {32000.0, 1.0f, 16000.0f / 15000.0f},
                          {8000.0, 0.0f, 400.0f},
                          {192000.0, 0.5f, 192000.0f * 0.5f / (float) Distortion::resonanceFrequency (0.5f)}};
    for (const auto& c : cases)
    {
        auto model =
            makeModel (DistortionModels::diodeClipper, c.rate, {1.0f, 0.5f, c.resonance, 0.0f, 0.5f, 0.0f});
        float x = 0.0f;
        // The same pointer for both channels is enough here; one sample makes the model take in
        // rate and resonance.
        model->processStereo (&x, &x, 1);
        // The tolerance is relative, one part in ten thousand of the expected delay.
        EXPECT_NEAR (model->getTargetDelay(), c.delay, c.delay * 1.0e-4f) << c.rate << " " << c.resonance;
    }
}

TEST (DistortionModels, TheCombResonatesAtItsFrequency)
{
    // Feedback subtracts the output half a period back: a peak at the resonance frequency.
    constexpr double rate = 48000.0;
    const float frequency = (float) Distortion::resonanceFrequency (0.4f); // about 185 Hz
    // Half a second of sine at each frequency, measured over the second half; feedback is the only
    // control that changes.
    auto gainAt = [&] (float f, float feedback) {
        auto model =
            makeModel (DistortionModels::diodeClipper, rate, {1.0f, feedback, 0.4f, 0.0f, 0.5f, 0.0f});
        const auto out = run (*model, sine (f, 0.01f, rate, 24000));
        return amplitudeAt (out.first, f, rate, 12000) / 0.01f;
    };
    // Without feedback the comb passes the resonance at unity.
    EXPECT_NEAR (gainAt (frequency, 0.0f), 1.0f, 0.05f);
    // Half a period back, a sine at the resonance is inverted, so subtracting it adds and lifts
    // the gain.
    EXPECT_GT (gainAt (frequency, 0.4f), 1.5f);
    // At twice the frequency the sample half a resonance period back is in phase, so subtracting
    // it cuts the gain.
    EXPECT_LT (gainAt (2.0f * frequency, 0.4f), 0.8f);
}
