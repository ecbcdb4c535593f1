#include "synth/TableFileReader.h"

#include <cmath>

namespace
{
// Small enough that a stop request is seen within a few milliseconds, even for compressed files.
constexpr int readPieceSamples = 1 << 16;

// The framework's WAV and AIFF readers move through a file in steps of a fixed buffer divided by
// the frame size; a header claiming thousands of channels makes that step 0 and the read never
// ends. No table needs more channels than this.
constexpr unsigned int maxFileChannels = 64;

// Far above any real recording (full scale is 1), low enough that the sums of the band-limited
// copies and every later gain stay finite: a float file of samples near the float limit built
// frames of NaN.
constexpr float maxSampleMagnitude = 1.0e6f;

/** Whether the file can hold every sample its header claims. The framework's readers read
    silence past the end of a file: a header of a few hundred bytes claiming millions of samples
    would cost a table of that size. A WAV or AIFF file stores every sample in its bytes per
    sample; a compressed file's size bounds nothing, so FLAC and Ogg are not checked here. */
bool holdsWhatItClaims (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto format = reader.getFormatName();
    if (!format.startsWith ("WAV") && !format.startsWith ("AIFF"))
        return true;
    const auto bytesPerFrame = (juce::int64) reader.numChannels * juce::jmax (1u, reader.bitsPerSample / 8);
    return reader.lengthInSamples <= fileSize / bytesPerFrame;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> TableFileReader::open (juce::AudioFormatManager& formats,
                                                                const juce::String& path)
{
    if (!juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);
    if (!file.existsAsFile())
        return {};

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || !(reader->sampleRate > 0.0) || reader->lengthInSamples < 1 ||
        reader->numChannels < 1 || reader->numChannels > maxFileChannels ||
        !holdsWhatItClaims (*reader, file.getSize()))
        return {};

    return reader;
}

bool TableFileReader::read (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int numSamples,
                            const std::function<bool()>& shouldStop)
{
    constexpr int maxChannels = 2;
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) reader.numChannels, maxChannels);
    jassert (numChannels > 0 && numSamples <= buffer.getNumSamples());

    for (int start = 0; start < numSamples; start += readPieceSamples)
    {
        if (shouldStop && shouldStop())
            return false;

        float* channels[maxChannels] = {};
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch] = buffer.getWritePointer (ch, start);

        const int piece = juce::jmin (readPieceSamples, numSamples - start);
        if (!reader.read (channels, numChannels, start, piece))
            return false;

        // A float file may hold NaN, infinities or huge values, which would reach every voice
        // that plays it.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < piece; ++i)
                channels[ch][i] =
                    std::isfinite (channels[ch][i])
                        ? juce::jlimit (-maxSampleMagnitude, maxSampleMagnitude, channels[ch][i])
                        : 0.0f;
    }
    return true;
}
