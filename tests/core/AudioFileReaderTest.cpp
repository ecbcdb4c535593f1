#include "core/AudioFileReader.h"
#include "tests/support/HangGuard.h"
#include "tests/synth/TableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (AudioFileReader, SamplesThatAreNotFiniteReadAsZeroAndHugeOnesAreLimited)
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
    auto reader = AudioFileReader::open (formats, temp.getFile().getFullPathName());
    ASSERT_NE (reader, nullptr);

    // The file really holds them: a plain read passes them on.
    juce::AudioBuffer<float> raw (2, n);
    ASSERT_TRUE (reader->read (&raw, 0, n, 0, true, true));
    ASSERT_TRUE (std::isnan (raw.getSample (0, 1)));
    ASSERT_TRUE (std::isinf (raw.getSample (1, 2)));

    juce::AudioBuffer<float> buffer (2, n);
    ASSERT_TRUE (AudioFileReader::read (*reader, buffer, n, {}));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            EXPECT_EQ (buffer.getSample (ch, i),
                       std::isfinite (stored[i]) ? juce::jlimit (-limit, limit, stored[i]) : 0.0f)
                << ch << ' ' << i;
}

TEST (AudioFileReader, RefusesAFileShorterThanItsHeaderClaims)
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
        EXPECT_TRUE (AudioFileReader::open (formats, file.getFullPathName()) != nullptr);

        // Half the samples it claims, and a header with a few samples behind it. (The check
        // counts the header's bytes too: a file a few samples short still opens, and its end
        // reads as silence.)
        for (const juce::int64 kept : {file.getSize() / 2, (juce::int64) 255})
        {
            juce::MemoryBlock data;
            ASSERT_TRUE (file.loadFileAsData (data));
            ASSERT_TRUE (file.replaceWithData (data.getData(), (size_t) kept));
            EXPECT_TRUE (AudioFileReader::open (formats, file.getFullPathName()) == nullptr)
                << kept << " bytes";
        }
    }
}

namespace
{
/** A PCM or float WAV file with the header's fields as given and every frame it claims behind it. */
void writeWav (const juce::File& file, int channels, int bits, int rate, int frames, bool isFloat = false)
{
    const auto frameBytes = channels * bits / 8;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (36 + frameBytes * frames);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (isFloat ? 3 : 1);
    out.writeShort ((short) channels);
    out.writeInt (rate);
    out.writeInt (rate * frameBytes);
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt (frameBytes * frames);
    for (int i = 0; i < frameBytes * frames; ++i)
        out.writeByte ((char) (i * 7));
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace

TEST (AudioFileReader, OnlyHeadersTheFrameworksReadersWalkSafelyOpen)
{
    // The framework's readers step through a file by a 5760-byte buffer over the frame size: a
    // file of 3000 channels made the step 0 and the read spin for good.
    // clang-format off
    struct Case { const char* what; int channels, bits, rate, frames; bool opens; };
    const Case cases[] = {
        {"stereo at 44.1 kHz",            2,    24, 44100,  100, true},
        {"64 channels of floats",         64,   32, 48000,  10,  true},
        {"65 channels",                   65,   16, 48000,  10,  false},
        {"3000 channels",                 3000, 16, 44100,  4,   false},
        {"the lowest rate",               1,    16, 1000,   100, true},
        {"below the lowest rate",         1,    16, 999,    100, false},
        {"the highest rate",              1,    16, 768000, 100, true},
        {"above the highest rate",        1,    16, 768001, 100, false},
        {"no frame",                      1,    16, 44100,  0,   false},
    };
    // clang-format on
    const juce::TemporaryFile temp (".wav");
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeWav (temp.getFile(), c.channels, c.bits, c.rate, c.frames, c.bits == 32);
        const auto reader = AudioFileReader::open (formats, temp.getFile().getFullPathName());
        EXPECT_EQ (reader != nullptr, c.opens);
        if (reader != nullptr && c.opens)
        {
            juce::AudioBuffer<float> buffer (2, c.frames);
            EXPECT_TRUE (AudioFileReader::read (*reader, buffer, c.frames, {}));
        }
    }
}

TEST (AudioFileReader, OnlySampleSizesTheFormatsHaveOpen)
{
    // The framework's readers copy 8, 16, 24 and 32 bits and leave any other size unwritten. An
    // AIFF of -1 bits (0xffff) whose sound chunk claims 4 GB hung the reading thread for good.
    // clang-format off
    struct Case { const char* extension; int bits; bool isFloat, opens; };
    const Case cases[] = {
        {".wav", 8,  false, true},  {".wav", 16, false, true},  {".wav", 24, false, true},
        {".wav", 32, false, true},  {".wav", 32, true,  true},  {".wav", 12, false, false},
        {".wav", 20, false, false}, {".wav", 40, false, false}, {".wav", 64, true,  false},
        {".aif", 8,  false, true},  {".aif", 16, false, true},  {".aif", 24, false, true},
        {".aif", 32, false, true},  {".aif", 0,  false, false}, {".aif", 12, false, false},
        {".aif", 64, false, false}, {".aif", -1, false, false}, {".aif", -2, false, false},
        {".aif", -7, false, false}, {".aif", -8, false, false}, {".aif", 0x7fff, false, false},
    };
    // clang-format on
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.extension) + " " + juce::String (c.bits) + " bits");
        const juce::TemporaryFile temp (c.extension);
        if (juce::String (c.extension) == ".wav")
            writeWav (temp.getFile(), 1, c.bits, 44100, 16, c.isFloat);
        else
            TableTest::writeAiff (temp.getFile(), (juce::uint16) c.bits);

        const HangGuard guard ("reading a file of " + std::to_string (c.bits) + " bits",
                               std::chrono::seconds (15));
        const auto reader = AudioFileReader::open (formats, temp.getFile().getFullPathName());
        EXPECT_EQ (reader != nullptr, c.opens);
        if (reader != nullptr)
        {
            juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
            EXPECT_TRUE (AudioFileReader::read (*reader, buffer, buffer.getNumSamples(), {}));
        }
    }
}
