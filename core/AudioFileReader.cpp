#include "core/AudioFileReader.h"

#include <cmath>

namespace
{
// Small enough that a stop request is seen within a few milliseconds, even for compressed files.
constexpr int readPieceSamples = 1 << 16;

// The framework's WAV and AIFF readers move through a file in steps of a 5760-byte buffer divided
// by the frame size: a larger frame makes that step 0 and the read never ends.
constexpr juce::int64 maxFrameBytes = 5760;

// Far above any real recording (full scale is 1), low enough that the sums of the band-limited
// copies and every later gain stay finite: a float file of samples near the float limit built
// frames of NaN.
constexpr float maxSampleMagnitude = 1.0e6f;

juce::int64 bytesPerFrame (const juce::AudioFormatReader& reader)
{
    return (juce::int64) reader.numChannels * juce::jmax (1u, (reader.bitsPerSample + 7) / 8);
}

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format.startsWith ("WAV") || format.startsWith ("AIFF");
}

/** Whether a reader's header passes every check (fileSize: the file's bytes). */
bool isSafeToRead (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    if (!(reader.sampleRate >= AudioFileReader::minSampleRate &&
          reader.sampleRate <= AudioFileReader::maxSampleRate) ||
        reader.lengthInSamples < 1 || reader.numChannels < 1 ||
        reader.numChannels > AudioFileReader::maxChannels || bytesPerFrame (reader) > maxFrameBytes)
        return false;

    // The framework's readers read silence past the end of a file: a header of a few hundred
    // bytes claiming millions of samples would cost a buffer of that size. A WAV or AIFF file
    // stores every sample in its bytes per sample; a compressed file's size bounds nothing.
    return !isUncompressed (reader) || reader.lengthInSamples <= fileSize / bytesPerFrame (reader);
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> AudioFileReader::open (juce::AudioFormatManager& formats,
                                                                const juce::String& path)
{
    if (!juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);
    if (!file.existsAsFile())
        return {};

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || !isSafeToRead (*reader, file.getSize()))
        return {};

    return reader;
}

bool AudioFileReader::read (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int numSamples,
                            const std::function<bool()>& shouldStop)
{
    constexpr int maxReadChannels = 2;
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) reader.numChannels, maxReadChannels);
    jassert (numChannels > 0 && numSamples <= buffer.getNumSamples());

    for (int start = 0; start < numSamples; start += readPieceSamples)
    {
        if (shouldStop && shouldStop())
            return false;

        float* channels[maxReadChannels] = {};
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch] = buffer.getWritePointer (ch, start);

        const int piece = juce::jmin (readPieceSamples, numSamples - start);
        if (!reader.read (channels, numChannels, start, piece))
            return false;

        // A float file may hold NaN, infinities or huge values, which would reach every voice
        // or convolution that plays it.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < piece; ++i)
                channels[ch][i] =
                    std::isfinite (channels[ch][i])
                        ? juce::jlimit (-maxSampleMagnitude, maxSampleMagnitude, channels[ch][i])
                        : 0.0f;
    }
    return true;
}
