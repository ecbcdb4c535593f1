/*
 * Tests how one wavetable frame becomes numCopies band-limited copies. Each copy is frameLength +
 * 1 samples long, and copy c keeps the bins up to highestBinKept(c) of a transform sized to the
 * frame length rounded up to a power of two. The tests check the cut points, which harmonics
 * survive, every sample against a double-precision sum, zero padding of short frames, the repeated
 * last sample, fillWindow, stopping on request, and building while other threads plan their own
 * FFTW transforms.
 */
#include "synth/WavetableFrameBuilder.h"
#include "TableTestSupport.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr int numCopies = WavetableFrameBuilder::numCopies;

/** A frame of frameLength samples holding each of the given harmonics at amplitude 0.1. */
std::vector<float> frameWithHarmonics (int frameLength, const std::vector<int>& harmonics)
{
    std::vector<float> frame ((size_t) frameLength, 0.0f);
    for (auto k : harmonics)
        for (int i = 0; i < frameLength; ++i)
            frame[(size_t) i] +=
                (float) (0.1 * std::sin (juce::MathConstants<double>::twoPi * k * i / frameLength + 0.3 * k));
    return frame;
}

std::vector<float> buildCopies (const std::vector<float>& frame)
{
    const auto length = (int) frame.size();
    std::vector<float> copies ((size_t) (numCopies * (length + 1)));
    WavetableFrameBuilder builder;
    // An empty stop check, so the build must run to the end and return true.
    EXPECT_TRUE (builder.buildCopies (frame.data(), length, copies.data(), {}));
    return copies;
}
} // namespace

TEST (WavetableFrameBuilder, CopiesLoseAQuarterOctaveOfHarmonicsEach)
{
    // The cuts fit 1102 × 2^(−copy/4) rounded down. Copy 1 gives 926.7, so 926; copy 4 is an
    // octave lower at 551; copy 8 is two octaves lower at 275; copy 41 falls below 1, giving 0.
    const std::pair<int, int> cases[] = {{0, 1102}, {1, 926}, {4, 551}, {8, 275},
                                         {36, 2},   {37, 1},  {40, 1},  {41, 0}};
    for (const auto& [copy, bin] : cases)
        EXPECT_EQ (WavetableFrameBuilder::highestBinKept (copy), bin) << "copy " << copy;
}

TEST (WavetableFrameBuilder, EachCopyKeepsExactlyTheHarmonicsUpToItsCut)
{
    struct Case
    {
        int frameLength;
        int copy;
        std::vector<int> kept, dropped;
    };
    // For 2048 samples the transform has 1024 bins, under copy 0's cut of 1102, so copy 0 drops
    // nothing; at 4096, harmonic 1103 lies above that cut.
    const Case cases[] = {
        {2048, 0, {1, 100, 551, 1000}, {}}, // copy 0 of a short frame is the frame itself
        {2048, 1, {1, 926}, {927, 1000}},   {2048, 4, {1, 100, 551}, {552, 926}}, {2048, 40, {1}, {2, 100}},
        {4096, 0, {1, 1102}, {1103, 1500}}, // a long frame's copy 0 already cuts
    };

    for (const auto& c : cases)
    {
        auto harmonics = c.kept;
        harmonics.insert (harmonics.end(), c.dropped.begin(), c.dropped.end());
        const auto copies = buildCopies (frameWithHarmonics (c.frameLength, harmonics));
        // Copy c starts c × (frameLength + 1) samples in.
        const auto* copy = copies.data() + c.copy * (c.frameLength + 1);

        for (auto k : c.kept)
            EXPECT_NEAR (TableTest::harmonicAmplitude (copy, c.frameLength, k), 0.1, 1.0e-3)
                << "frame " << c.frameLength << " copy " << c.copy << " harmonic " << k;
        for (auto k : c.dropped)
            EXPECT_LT (TableTest::harmonicAmplitude (copy, c.frameLength, k), 1.0e-4)
                << "frame " << c.frameLength << " copy " << c.copy << " harmonic " << k;
    }
}

TEST (WavetableFrameBuilder, CopiesMatchABandLimitedReferenceInDoublePrecision)
{
    // A bright frame (saw-like amplitudes, scattered phases, an offset) of full and of padded
    // length; every sample of every copy is compared with the kept bins summed in double.
    for (const auto frameLength : {2048, 600})
    {
        // 600 pads to 1024, so the reference also covers zero padding; 2048 needs none.
        const auto fftSize = (int) juce::nextPowerOfTwo (frameLength);
        std::vector<float> frame ((size_t) frameLength, 0.2f);
        for (int k = 1; k < frameLength / 2; k += 3)
            for (int i = 0; i < frameLength; ++i)
                frame[(size_t) i] +=
                    (float) (0.5 / k *
                             std::sin (juce::MathConstants<double>::twoPi * k * i / frameLength + 0.7 * k));

        std::vector<double> cosine ((size_t) fftSize), sine ((size_t) fftSize);
        for (int n = 0; n < fftSize; ++n)
        {
            cosine[(size_t) n] = std::cos (juce::MathConstants<double>::twoPi * n / fftSize);
            sine[(size_t) n] = std::sin (juce::MathConstants<double>::twoPi * n / fftSize);
        }
        const auto bins = fftSize / 2 + 1;
        std::vector<double> re ((size_t) bins, 0.0), im ((size_t) bins, 0.0);
        // A plain DFT at fftSize over only the frame's samples, which is the zero-padded
        // transform. Taking k × n mod fftSize lets one cosine table and one sine table serve every
        // bin.
        for (int k = 0; k < bins; ++k)
            for (int n = 0; n < frameLength; ++n)
            {
                const auto at = (size_t) (((long long) k * n) % fftSize);
                re[(size_t) k] += frame[(size_t) n] * cosine[at];
                im[(size_t) k] -= frame[(size_t) n] * sine[at];
            }

        const auto copies = buildCopies (frame);
        auto worst = 0.0;
        for (int c = 0; c < numCopies; ++c)
        {
            // A cut above Nyquist, such as copy 0's 1102 at fftSize 2048, is clamped to fftSize /
            // 2.
            const auto top = std::min (WavetableFrameBuilder::highestBinKept (c), fftSize / 2);
            for (int i = 0; i < frameLength; ++i)
            {
                auto sum = re[0];
                for (int k = 1; k <= top; ++k)
                {
                    const auto at = (size_t) (((long long) k * i) % fftSize);
                    // The Nyquist bin has no mirror image; every other bin counts twice.
                    const auto weight = k == fftSize / 2 ? 1.0 : 2.0;
                    sum += weight * (re[(size_t) k] * cosine[at] - im[(size_t) k] * sine[at]);
                }
                // The forward sum is not normalised, so the inverse divides by fftSize.
                const auto expected = sum / fftSize;
                worst = std::max (worst, std::abs (copies[(size_t) (c * (frameLength + 1) + i)] - expected));
            }
        }
        EXPECT_LT (worst, 1.0e-6) << "frame " << frameLength;
    }
}

TEST (WavetableFrameBuilder, LastCopyKeepsOnlyTheConstantPart)
{
    // The last copy keeps only bin 0, so harmonics 1 and 3 go and only the 0.25 offset remains.
    auto frame = frameWithHarmonics (2048, {1, 3});
    for (auto& v : frame)
        v += 0.25f;
    const auto copies = buildCopies (frame);
    const auto* last = copies.data() + (numCopies - 1) * 2049;
    for (int i = 0; i <= 2048; i += 97)
        EXPECT_NEAR (last[i], 0.25f, 1.0e-5f);
}

TEST (WavetableFrameBuilder, ShortFramesAreZeroPaddedAndKeepTheirLength)
{
    // 600 samples are transformed at 1024; the cut of copy 8 (bin 275) lies at harmonic 161.
    const auto frame = frameWithHarmonics (600, {3, 100, 200});
    const auto copies = buildCopies (frame);

    // Copy 0's cut of 1102 lies above all 513 bins of the 1024-point transform, so the first 600
    // samples reproduce the frame.
    for (int i = 0; i < 600; ++i)
        ASSERT_NEAR (copies[(size_t) i], frame[(size_t) i], 1.0e-5f) << "copy 0 is the frame, sample " << i;

    // Copy 8 starts at 8 × 601; harmonics 3 and 100 lie under its cut at harmonic 161, and 200
    // lies above it.
    const auto* copy8 = copies.data() + 8 * 601;
    EXPECT_NEAR (TableTest::harmonicAmplitude (copy8, 600, 3), 0.1, 5.0e-3);
    EXPECT_NEAR (TableTest::harmonicAmplitude (copy8, 600, 100), 0.1, 5.0e-3);
    EXPECT_LT (TableTest::harmonicAmplitude (copy8, 600, 200), 5.0e-3);
}

TEST (WavetableFrameBuilder, EveryCopyEndsWithItsFirstValue)
{
    const auto copies = buildCopies (frameWithHarmonics (256, {1, 7, 60}));
    for (int c = 0; c < numCopies; ++c)
        EXPECT_EQ (copies[(size_t) (c * 257 + 256)], copies[(size_t) (c * 257)]) << "copy " << c;
}

TEST (WavetableFrameBuilder, WindowRisesStaysFlatAndFalls)
{
    struct Case
    {
        int frameLength;
        std::vector<std::pair<int, float>> values;
    };
    const auto rise = [] (int j, int length) {
        return (float) std::sin (juce::MathConstants<double>::twoPi * j / length);
    };
    // At 2048 the window rises over 512 samples, stays at 1 through 1535, falls as the mirror of
    // the rise, and is 0 at 2047 and at the extra index 2048. Length 4 keeps the zero ends; length
    // 3 is 1 throughout.
    const Case cases[] = {
        {2048,
         {{0, 0.0f},
          {256, rise (256, 2048)},
          {511, rise (511, 2048)},
          {512, 1.0f},
          {1535, 1.0f},
          {1536, rise (511, 2048)},
          {2047, 0.0f},
          {2048, 0.0f}}},
        {4, {{0, 0.0f}, {1, 1.0f}, {2, 1.0f}, {3, 0.0f}, {4, 0.0f}}},
        {3, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}},
    };

    for (const auto& c : cases)
    {
        // Filled with −1 first, so any entry fillWindow leaves unset fails the check.
        std::vector<float> window ((size_t) c.frameLength + 1, -1.0f);
        WavetableFrameBuilder::fillWindow (window.data(), c.frameLength);
        for (const auto& [index, value] : c.values)
            EXPECT_NEAR (window[(size_t) index], value, 1.0e-6f)
                << "length " << c.frameLength << " index " << index;
    }
}

TEST (WavetableFrameBuilder, StopsBeforeTheNextCopyWhenAsked)
{
    const auto frame = frameWithHarmonics (2048, {1});
    std::vector<float> copies ((size_t) (numCopies * 2049), 0.0f);
    int asked = 0;
    WavetableFrameBuilder builder;
    // The check answers false three times and true on the fourth call; the build then returns
    // false, and copy 3 is never written, its sample 10 still 0.
    EXPECT_FALSE (builder.buildCopies (frame.data(), 2048, copies.data(), [&] { return ++asked > 3; }));
    EXPECT_EQ (asked, 4);
    EXPECT_EQ (copies[(size_t) (3 * 2049 + 10)], 0.0f);
}

TEST (WavetableFrameBuilder, BuildsBesideAHostThatPlansItsOwnTransforms)
{
    // A host loads the same FFTW and plans and frees transforms of its own on its threads (an
    // analyser, a convolver), knowing nothing of our threads; tables build on two of ours. The
    // instance made the planner thread-safe when it was created.
    WavetableFrameBuilder::makePlannerThreadSafe();
    std::atomic<bool> hostsStop{false};
    auto host = [&hostsStop] {
        for (int i = 0; !hostsStop.load(); ++i)
        {
            // Sizes run from 24 to 3076 and are mostly not powers of two; for example i = 7 gives
            // 3 × 1024 + 2 = 3074.
            const auto n = 3 * (8 << (i % 8)) + i % 5;
            auto* in = fftwf_alloc_real ((size_t) n);
            auto* out = fftwf_alloc_real ((size_t) n);
            auto* plan = fftwf_plan_r2r_1d (n, in, out, FFTW_R2HC, FFTW_ESTIMATE);
            fftwf_destroy_plan (plan);
            fftwf_free (in);
            fftwf_free (out);
        }
    };
    std::thread hosts[] = {std::thread (host), std::thread (host)};

    // Every builder plans anew; copy 0 of a frame this short is the frame itself.
    std::atomic<int> wrongFrames{0};
    auto tables = [&wrongFrames] {
        const int lengths[] = {8, 24, 64, 100, 256, 600};
        for (int i = 0; i < 1500; ++i)
        {
            const auto length = lengths[i % 6];
            const auto frame = frameWithHarmonics (length, {1, 3});
            std::vector<float> copies ((size_t) (numCopies * (length + 1)));
            WavetableFrameBuilder builder;
            builder.buildCopies (frame.data(), length, copies.data(), {});
            for (int j = 0; j < length; ++j)
                if (std::abs (copies[(size_t) j] - frame[(size_t) j]) > 1.0e-4f)
                {
                    // Counts frames, not samples: one wrong sample marks its frame and ends the
                    // scan.
                    ++wrongFrames;
                    break;
                }
        }
    };
    std::thread builders[] = {std::thread (tables), std::thread (tables)};
    for (auto& t : builders)
        t.join();
    // The hosts stop only after both builders have joined, so host planning runs throughout the
    // builds.
    hostsStop = true;
    for (auto& t : hosts)
        t.join();
    EXPECT_EQ (wrongFrames.load(), 0);
}
