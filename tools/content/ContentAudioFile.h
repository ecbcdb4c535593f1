#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes generated audio to disk: AIFF for ".aif"/".aiff" names, WAV otherwise. Replaces an
    existing file and creates missing folders. Used by the content generator and by tests that
    need audio files. */
class ContentAudioFile
{
public:
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                       int bitsPerSample = 24);

private:
    ContentAudioFile() = delete;
};
