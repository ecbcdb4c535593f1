#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes generated audio to disk: AIFF for ".aif"/".aiff" names, FLAC for ".flac" (16 or 24
    bits), Ogg Vorbis for ".ogg" (the bit depth is the encoder's own), WAV otherwise. Replaces an
    existing file and creates missing folders. Used by the content generator, the fuzz seeds and
    by tests that need audio files. */
class ContentAudioFile
{
public:
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                       int bitsPerSample = 24);

private:
    ContentAudioFile() = delete;
};
