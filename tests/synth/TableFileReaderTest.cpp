#include "synth/TableFileReader.h"
#include "tests/synth/TableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TableFileReader, SamplesThatAreNotFiniteReadAsZeroAndHugeOnesAreLimited)
{
    constexpr float inf = std::numeric_limits<float>::infinity(), limit = 1.0e6f;
    const float stored[] = {
        0.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.25f, 1.0e30f, -3.0e38f, 2.0f};
    constexpr int n = (int) std::size (stored);
    const juce::TemporaryFile temp (".wav");
    ASSERT_TRUE (TableTest::writeAudio (
        temp.getFile(), n, 2, [&] (int, int i) { return stored[i]; }, 32));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto reader = TableFileReader::open (formats, temp.getFile().getFullPathName());
    ASSERT_NE (reader, nullptr);

    // The file really holds them: a plain read passes them on.
    juce::AudioBuffer<float> raw (2, n);
    ASSERT_TRUE (reader->read (&raw, 0, n, 0, true, true));
    ASSERT_TRUE (std::isnan (raw.getSample (0, 1)));
    ASSERT_TRUE (std::isinf (raw.getSample (1, 2)));

    juce::AudioBuffer<float> buffer (2, n);
    ASSERT_TRUE (TableFileReader::read (*reader, buffer, n, {}));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (buffer.getSample (ch, i),
                       std::isfinite (stored[i]) ? juce::jlimit (-limit, limit, stored[i]) : 0.0f)
                << ch << ' ' << i;
}
