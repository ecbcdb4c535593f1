#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** Opens the audio files behind wavetables, sub waves and samples, and reads them in pieces so
    that a loading thread asked to stop does not first wait for a whole long file. Only the
    framework's basic formats open (WAV, AIFF, FLAC and Ogg on Linux); anything else, a relative
    path, or a file that reports no sample rate, no length, no channel or more than 64 channels,
    or a WAV or AIFF file too short for the samples its header claims, gives no reader.
    Used on the tables' loading threads and on the message thread (the sub-wave list). */
class TableFileReader
{
public:
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats,
                                                          const juce::String& path);

    /** Reads numSamples sample frames from the start of the file into the first one or two
        channels of buffer (which must hold that many samples); samples that are not finite read
        as 0, and magnitudes are limited to 10^6. Returns false when the read fails or shouldStop answers true between two pieces. */
    static bool read (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int numSamples,
                      const std::function<bool()>& shouldStop);

private:
    TableFileReader() = delete;
};
