#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** The one way our code opens audio files from outside: wavetables, sub waves, samples and
    impulse responses. Only the framework's basic formats open (WAV, AIFF, FLAC and Ogg on Linux);
    anything else, a relative path, or a file whose header the framework's readers cannot walk
    safely gives no reader: no sample rate from 1 kHz to 768 kHz, no length, no channel or more
    than 64, a sample size the format does not have (WAV and AIFF: 8, 16, 24 or 32 bits), frames
    too large for the framework's read buffer, or a WAV or AIFF file too short for the samples
    its header claims. The check is made on the header alone, before any sample
    is read. Used on the tables' loading threads, the state reader's and the message thread. */
class AudioFileReader
{
public:
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats,
                                                          const juce::String& path);

    /** Reads numSamples sample frames from the start of the file into the first one or two
        channels of buffer (which must hold that many samples); samples that are not finite read
        as 0, and magnitudes are limited to 10^6. Returns false when the read fails or shouldStop
        answers true between two pieces. */
    static bool read (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int numSamples,
                      const std::function<bool()>& shouldStop);

    static constexpr unsigned int maxChannels = 64;
    static constexpr double minSampleRate = 1000.0, maxSampleRate = 768000.0;

private:
    AudioFileReader() = delete;
};
