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

TEST (TableFileReader, RefusesAFileShorterThanItsHeaderClaims)
{
    // A whole file of each kind, then the same cut after its first bytes: the header still claims
    // every sample. The framework would read silence past the end, and a table build frames of it.
    struct Case
    {
        const char* extension;
        int bits, channels, samples;
    };
    const Case cases[] = {
        {".wav", 16, 1, 100000}, {".wav", 32, 1, 1400000}, {".wav", 24, 2, 50000}, {".aif", 24, 1, 100000}};

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.extension) + " " + juce::String (c.bits) + " bits");
        const juce::TemporaryFile temp (c.extension);
        const auto file = temp.getFile();
        ASSERT_TRUE (TableTest::writeAudio (
            file, c.samples, c.channels, [] (int, int i) { return (float) std::sin (i * 0.1); }, c.bits));
        EXPECT_TRUE (TableFileReader::open (formats, file.getFullPathName()) != nullptr);

        // Half the samples it claims, and a header with a few samples behind it. (The check
        // counts the header's bytes too: a file a few samples short still opens, and its end
        // reads as silence.)
        for (const juce::int64 kept : {file.getSize() / 2, (juce::int64) 255})
        {
            juce::MemoryBlock data;
            ASSERT_TRUE (file.loadFileAsData (data));
            ASSERT_TRUE (file.replaceWithData (data.getData(), (size_t) kept));
            EXPECT_TRUE (TableFileReader::open (formats, file.getFullPathName()) == nullptr)
                << kept << " bytes";
        }
    }
}
