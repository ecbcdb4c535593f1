#include "synth/OscNoteControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** What fillPitchRatio() gives without a glide: 2^(5 p) x bend x tune, sample by sample. */
float expectedRatio (float p, float bend, float tune)
{
    return std::exp2 (5.0f * p) * 1.0f * bend * tune;
}
} // namespace

TEST (OscNoteControl, PerSampleRatiosAreExactWhateverPitchCameBefore)
{
    // Oscillators of one voice ask for the same pitch one after the other, then a block differs
    // in a single sample, then comes a longer block, then the first pitch again with other inputs.
    const int n = 256;
    std::vector<float> pitch ((size_t) n), other, bend ((size_t) n), tune ((size_t) n, 1.0f);
    for (int i = 0; i < n; ++i)
    {
        pitch[(size_t) i] = 0.01f * std::sin (0.05f * (float) i);
        bend[(size_t) i] = 1.0f + 0.001f * (float) i;
    }
    other = pitch;
    other[(size_t) n - 1] += 1.0e-6f;
    std::vector<float> coarse ((size_t) n, 0.0f), longPitch (4096);
    for (size_t i = 0; i < longPitch.size(); ++i)
        longPitch[i] = 0.002f * (float) (i % 100);
    std::vector<float> longUnit (longPitch.size(), 1.0f), halfTune ((size_t) n, 0.5f);

    struct Call
    {
        const std::vector<float>& pitch;
        const float* coarse;
        const std::vector<float>* bend; // null: no pitch bend
        const std::vector<float>& tune;
    };
    const Call calls[] = {{pitch, nullptr, &bend, tune},
                          {pitch, coarse.data(), &bend, tune},
                          {pitch, nullptr, nullptr, halfTune},
                          {other, nullptr, &bend, tune},
                          {longPitch, nullptr, &longUnit, longUnit},
                          {pitch, nullptr, &bend, tune}};
    for (const auto& c : calls)
    {
        OscNoteControl control;
        const auto size = (int) c.pitch.size();
        std::vector<float> ratio ((size_t) size);
        const auto* bendValues = c.bend != nullptr ? c.bend->data() : nullptr;
        EXPECT_FALSE (control.fillPitchRatio (ratio.data(), c.pitch.data(), c.coarse, nullptr, bendValues,
                                              c.tune.data(), size));
        for (int i = 0; i < size; ++i)
            ASSERT_EQ (ratio[(size_t) i],
                       expectedRatio (c.pitch[(size_t) i], bendValues != nullptr ? bendValues[i] : 1.0f,
                                      c.tune[(size_t) i]))
                << "sample " << i << " of " << size;
    }
}
