/*
 * Picks an audio format from the file's extension and writes the whole buffer through a writer
 * that owns the output stream.
 */
#include "ContentAudioFile.h"

bool ContentAudioFile::write (const juce::File& file, const juce::AudioBuffer<float>& audio,
                              double sampleRate, int bitsPerSample)
{
    // JUCE's deleteFile also succeeds when there is no file, so only a file that cannot be removed
    // stops the write.
    if (!file.getParentDirectory().createDirectory() || !file.deleteFile())
        return false;

    std::unique_ptr<juce::AudioFormat> format;
    if (file.hasFileExtension ("aif;aiff"))
        format = std::make_unique<juce::AiffAudioFormat>();
    else if (file.hasFileExtension ("flac"))
        format = std::make_unique<juce::FlacAudioFormat>();
    else if (file.hasFileExtension ("ogg"))
        format = std::make_unique<juce::OggVorbisAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (stream->failedToOpen())
        return false;

    // No metadata and quality index 0 are passed to every format.
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;

    // The stream is released only once a writer exists, so every failed path above still deletes
    // it.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
