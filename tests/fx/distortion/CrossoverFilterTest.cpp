#include "fx/distortion/CrossoverFilter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace CrossoverFilterTests
{

namespace
{
constexpr double rate = 48000.0;

/** One channel of the unit's three-band network: X at 4 kHz, Y at 200 Hz, Z the 200 Hz all-pass
    on the high band. */
struct ThreeBands
{
    ThreeBands()
    {
        x.prepare (rate, 4000.0f);
        y.prepare (rate, 200.0f);
        z.prepare (rate, 200.0f);
        z.type = CrossoverFilter::allPass;
    }

    /** The bands of a sine of hz after a second to settle: peak amplitude of each, and of the sum. */
    std::array<float, 4> levels (float hz)
    {
        const int n = (int) rate * 2;
        std::vector<float> band0 ((size_t) n), band1 ((size_t) n), band2 ((size_t) n);
        for (int i = 0; i < n; ++i)
            band0[(size_t) i] = std::sin (2.0f * 3.14159265f * hz * (float) i / (float) rate);
        x.split (band0.data(), band0.data(), band2.data(), n);
        y.split (band0.data(), band0.data(), band1.data(), n);
        z.process (band2.data(), n);
        std::array<float, 4> peak{};
        for (int i = n / 2; i < n; ++i)
        {
            const float b[] = {band0[(size_t) i], band1[(size_t) i], band2[(size_t) i]};
            for (int k = 0; k < 3; ++k)
                peak[(size_t) k] = std::max (peak[(size_t) k], std::abs (b[k]));
            peak[3] = std::max (peak[3], std::abs (b[0] + b[1] + b[2]));
        }
        return peak;
    }

    CrossoverFilter x, y, z;
};
} // namespace

TEST (CrossoverFilter, ThreeBandsSumFlat)
{
    for (float hz : {20.0f, 90.0f, 200.0f, 700.0f, 2000.0f, 4000.0f, 9000.0f, 15000.0f, 21000.0f})
    {
        ThreeBands bands;
        const auto peak = bands.levels (hz);
        EXPECT_NEAR (20.0f * std::log10 (peak[3]), 0.0f, 0.1f) << hz;
    }

    // Each band holds its own range: low tones in band 0, the middle in band 1, highs in band 2.
    // clang-format off
    const std::pair<float, int> owners[] = {{20.0f, 0}, {900.0f, 1}, {15000.0f, 2}};
    // clang-format on
    for (auto [hz, band] : owners)
    {
        ThreeBands bands;
        const auto peak = bands.levels (hz);
        EXPECT_GT (peak[(size_t) band], 0.97f) << hz;
        for (int other = 0; other < 3; ++other)
            if (other != band)
            {
                EXPECT_LT (peak[(size_t) other], 0.1f) << hz << " band " << other;
            }
    }
}

TEST (CrossoverFilter, TypesInPlaceSplitAndEmptyCalls)
{
    std::vector<float> input (512);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.05f * (float) i) + (i == 3 ? 1.0f : 0.0f);

    // Low output written over the input gives what separate arrays give.
    CrossoverFilter a, b;
    a.prepare (rate, 4000.0f);
    b.prepare (rate, 4000.0f);
    std::vector<float> low (input.size()), high (input.size()), inPlace = input, highInPlace (input.size());
    a.split (input.data(), low.data(), high.data(), (int) input.size());
    b.split (inPlace.data(), inPlace.data(), highInPlace.data(), (int) input.size());
    EXPECT_EQ (low, inPlace);
    EXPECT_EQ (high, highInPlace);

    // The all-pass touches only the first stage; an unknown type passes the samples through.
    CrossoverFilter allPass;
    allPass.type = CrossoverFilter::allPass;
    auto samples = input;
    allPass.process (samples.data(), (int) samples.size());
    EXPECT_EQ (allPass.s3, 0.0f);
    EXPECT_EQ (allPass.s4, 0.0f);
    CrossoverFilter unknown;
    unknown.type = 7;
    samples = input;
    unknown.process (samples.data(), (int) samples.size());
    EXPECT_EQ (samples, input);

    // No samples: nothing filtered, the coefficients derived all the same.
    CrossoverFilter empty;
    empty.prepare (rate, 200.0f);
    empty.process (nullptr, 0);
    EXPECT_FALSE (empty.dirty);
    EXPECT_NEAR (empty.g, std::tan (3.1415927f * 200.0f / 48000.0f), 1.0e-7f);
}

TEST (CrossoverFilter, StaysStableWhereTheCrossoverPassesNyquist)
{
    CrossoverFilter x;
    x.prepare (8000.0, 4000.0f);
    std::vector<float> noise (4000), high (4000);
    juce::Random random (1);
    for (auto& v : noise)
        v = random.nextFloat() * 2.0f - 1.0f;
    x.split (noise.data(), noise.data(), high.data(), (int) noise.size());
    for (size_t i = 0; i < noise.size(); ++i)
        ASSERT_TRUE (std::isfinite (noise[i]) && std::abs (noise[i]) < 10.0f && std::abs (high[i]) < 10.0f)
            << i;
}
} // namespace CrossoverFilterTests
