#include "core/AudioFileReader.h"
#include "tests/support/HangGuard.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempDataRoots.h"
#include "tests/synth/TableTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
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

    const auto buffer = AudioFileReader::read (*reader, n, 2, {});
    ASSERT_EQ (buffer.getNumChannels(), 2);
    ASSERT_EQ (buffer.getNumSamples(), n);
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
            EXPECT_EQ (AudioFileReader::read (*reader, c.frames, 2, {}).getNumSamples(), c.frames);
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
            EXPECT_EQ (AudioFileReader::read (*reader, reader->lengthInSamples, 1, {}).getNumSamples(), 16);
        }
    }
}

namespace
{
/** What the framework's own reader gives for every frame the file's header claims. */
juce::AudioBuffer<float> plainRead (juce::AudioFormatManager& formats, const juce::File& file)
{
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** A decaying chord, different in each channel. */
juce::AudioBuffer<float> chord (int channels, int frames)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            audio.setSample (
                ch, i,
                (float) (0.3 * std::exp (-i / 30000.0) *
                         (std::sin (0.031 * i * (ch + 1)) + std::sin (0.047 * i) + std::sin (0.0113 * i))));
    return audio;
}

/** The Ogg page checksum (polynomial 0x04c11db7, no reflection, starting at 0). */
juce::uint32 oggChecksum (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= (juce::uint32) data[i] << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

/** Sets the granule position of an Ogg file's last page, which vorbisfile takes for its length. */
void claimOggLength (const juce::File& file, juce::int64 frames)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    auto* bytes = static_cast<juce::uint8*> (data.getData());
    size_t page = data.getSize() - 4;
    while (page > 0 && std::memcmp (bytes + page, "OggS", 4) != 0)
        --page;
    ASSERT_GT (page, 0u);
    auto* const header = bytes + page;
    size_t length = 27u + header[26];
    for (int s = 0; s < header[26]; ++s)
        length += header[27 + s];
    ASSERT_EQ (page + length, data.getSize());
    for (int i = 0; i < 8; ++i)
        header[6 + i] = (juce::uint8) (frames >> (8 * i));
    std::memset (header + 22, 0, 4);
    const auto crc = oggChecksum (header, length);
    for (int i = 0; i < 4; ++i)
        header[22 + i] = (juce::uint8) (crc >> (8 * i));
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
}
} // namespace

TEST (AudioFileReader, AFileOfEveryFormatReadsAsEveryFrameItsReaderGives)
{
    // Lengths that end inside a piece, and more channels than are read.
    // clang-format off
    struct Case { const char* extension; int channels, frames, bits; };
    const Case cases[] = {
        {".wav",  2, 10007, 16}, {".wav",  1, 9000, 32}, {".aif", 3, 5000, 24},
        {".flac", 2, 10007, 16}, {".flac", 1, 20000, 24}, {".ogg", 2, 10007, 32},
    };
    // clang-format on
    TempDataRoots roots;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.extension) + " of " + juce::String (c.frames) + " frames");
        const auto file = roots.folder().getChildFile (juce::String ("file") + c.extension);
        ASSERT_TRUE (ContentAudioFile::write (file, chord (c.channels, c.frames), 44100.0, c.bits));
        const auto expected = plainRead (formats, file);
        ASSERT_EQ (expected.getNumSamples(), c.frames);

        const auto reader = AudioFileReader::open (formats, file.getFullPathName());
        ASSERT_NE (reader, nullptr);
        const auto audio = AudioFileReader::read (*reader, 1 << 20, 2, {});
        ASSERT_EQ (audio.getNumChannels(), juce::jmin (2, c.channels));
        ASSERT_EQ (audio.getNumSamples(), c.frames);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            EXPECT_EQ (std::memcmp (audio.getReadPointer (ch), expected.getReadPointer (ch),
                                    sizeof (float) * (size_t) c.frames),
                       0)
                << "channel " << ch;
    }
}

TEST (AudioFileReader, ACompressedFileCostsWhatItHoldsWhateverItsHeaderClaims)
{
    // Their readers fill what they cannot decode with silence: a 42-byte FLAC claiming two
    // million frames cost every caller a buffer of that size.
    constexpr int held = 100000, piece = AudioFileReader::readPieceFrames;
    TempDataRoots roots;
    const auto folder = roots.folder();
    TableTest::writeEmptyFlac (folder.getChildFile ("empty.flac"), 1u << 21);
    // The first tenth of a FLAC, and an Ogg whose last page claims ten times what it holds.
    ASSERT_TRUE (
        ContentAudioFile::write (folder.getChildFile ("whole.flac"), chord (1, 10 * held), 44100.0, 16));
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (folder.getChildFile ("whole.flac").loadFileAsData (data));
        ASSERT_TRUE (folder.getChildFile ("cut.flac").replaceWithData (data.getData(), data.getSize() / 10));
    }
    ASSERT_TRUE (ContentAudioFile::write (folder.getChildFile ("claims.ogg"), chord (2, held), 44100.0, 16));
    claimOggLength (folder.getChildFile ("claims.ogg"), 10 * held);
    // Found by fuzzing: frames of garbage after a header claiming 1.7 M frames; the framework's
    // reader seeks past each frame it cannot decode and never reads to the end.
    ASSERT_TRUE (juce::File (RYX_TEST_DATA_DIR)
                     .getChildFile ("fuzz/wavetable/flac-garbage-frames-claiming-1.7M")
                     .copyFileTo (folder.getChildFile ("garbage.flac")));

    // clang-format off
    struct Case { const char* name; juce::int64 claims; int atMost; };
    const Case cases[] = {
        {"empty.flac",   1 << 21,  0}, // no frame: nothing to read
        {"garbage.flac", 1703936,  0},
        {"cut.flac",   10 * held, held + 2 * piece},
        {"claims.ogg", 10 * held, held + 2 * piece},
    };
    // clang-format on
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reader = AudioFileReader::open (formats, folder.getChildFile (c.name).getFullPathName());
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, c.claims);
        const auto audio = AudioFileReader::read (*reader, 1 << 24, 2, {});
        if (c.atMost == 0)
        {
            EXPECT_EQ (audio.getNumChannels(), 0);
            continue;
        }
        EXPECT_GE (audio.getNumSamples(), 1);
        EXPECT_LE (audio.getNumSamples(), c.atMost);
    }

    // The cut file reads as far as its decoder gets (where the framework's read of it turns to
    // silence), as it did in the whole file, and at most a piece further.
    const auto whole = plainRead (formats, folder.getChildFile ("whole.flac"));
    const auto padded = plainRead (formats, folder.getChildFile ("cut.flac"));
    int decoded = 0;
    while (decoded < held && padded.getSample (0, decoded) == whole.getSample (0, decoded))
        ++decoded;
    ASSERT_GT (decoded, piece);
    ASSERT_EQ (padded.getMagnitude (0, decoded, 10 * held - decoded), 0.0f);

    const auto reader = AudioFileReader::open (formats, folder.getChildFile ("cut.flac").getFullPathName());
    const auto cut = AudioFileReader::read (*reader, 1 << 24, 1, {});
    EXPECT_GE (cut.getNumSamples(), decoded);
    EXPECT_LE (cut.getNumSamples(), decoded + piece);
    EXPECT_EQ (
        std::memcmp (cut.getReadPointer (0), whole.getReadPointer (0), sizeof (float) * (size_t) decoded), 0);
}

TEST (AudioFileReader, OnlyARegularFileOpensAndNothingBlocksOnIt)
{
    // Opening a pipe for reading waits for a writer: a table, sample or impulse named so held its
    // loading thread in open() until the plug-in was unloaded and the thread killed by force. A
    // link to /dev/zero sizes 0 and never ends: FLAC's decoder looked for its start in it for good.
    TempDataRoots roots;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const HangGuard guard ("opening a pipe, a device or a folder as audio", std::chrono::seconds (60));
    for (const juce::String extension : {".wav", ".aif", ".flac", ".ogg"})
    {
        const auto file = [&] (const char* name) { return roots.folder().getChildFile (name + extension); };
        ASSERT_TRUE (HostileFiles::fifo (file ("pipe")));
        ASSERT_TRUE (HostileFiles::linkToDevZero (file ("zero")));
        ASSERT_TRUE (file ("folder").createDirectory());
        for (const auto* name : {"pipe", "zero", "folder", "missing"})
        {
            SCOPED_TRACE (name + extension);
            EXPECT_EQ (AudioFileReader::open (formats, file (name).getFullPathName()), nullptr);
        }

        // A real file of the format opens, through a link to it too.
        ASSERT_TRUE (ContentAudioFile::write (file ("real"), chord (1, 4096), 44100.0, 16));
        ASSERT_TRUE (file ("real").createSymbolicLink (file ("link"), true));
        EXPECT_NE (AudioFileReader::open (formats, file ("link").getFullPathName()), nullptr) << extension;
    }
}

TEST (AudioFileReader, AStopRequestIsHeardInsideADecodersSearchForAFrame)
{
    // A FLAC header claiming frames, then gigabytes of zeros (a sparse file): the decoder reads
    // on in one call, looking for a frame. A stop request between two pieces came only once it
    // had read them all.
    constexpr juce::int64 zeros = (juce::int64) 4 << 30, stopAfter = 64 << 20;
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("zeros.flac");
    TableTest::writeEmptyFlac (file, 1u << 21);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), file.getSize() + zeros), 0);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto reader = AudioFileReader::open (formats, file.getFullPathName());
    ASSERT_NE (reader, nullptr);
    auto* const input = reader->input;
    const auto audio =
        AudioFileReader::read (*reader, 1 << 21, 1, [input] { return input->getPosition() > stopAfter; });
    EXPECT_EQ (audio.getNumChannels(), 0);
    EXPECT_LT (input->getPosition(), 4 * stopAfter);
}

TEST (AudioFileReader, AThreadAskedToExitReadsNothingMore)
{
    // Whatever stop test the caller passed, a thread asked to exit (an unload's stop request)
    // reads no further, in any format.
    TempDataRoots roots;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const juce::String extension : {".wav", ".flac", ".ogg"})
    {
        SCOPED_TRACE (extension);
        const auto file = roots.folder().getChildFile ("file" + extension);
        ASSERT_TRUE (ContentAudioFile::write (file, chord (2, 100000), 44100.0, 16));

        struct Reading : juce::Thread
        {
            Reading (juce::AudioFormatManager& f, const juce::File& file)
                : juce::Thread ("reading"), formats (f), path (file.getFullPathName())
            {
            }
            void run() override
            {
                const auto reader = AudioFileReader::open (formats, path);
                opened = reader != nullptr;
                signalThreadShouldExit();
                if (reader != nullptr)
                    channels = AudioFileReader::read (*reader, 1 << 20, 2, {}).getNumChannels();
            }
            juce::AudioFormatManager& formats;
            const juce::String path;
            std::atomic<bool> opened{false};
            std::atomic<int> channels{-1};
        } reading (formats, file);
        reading.startThread();
        ASSERT_TRUE (reading.waitForThreadToExit (20000));
        EXPECT_TRUE (reading.opened);
        EXPECT_EQ (reading.channels, 0);
    }
}
