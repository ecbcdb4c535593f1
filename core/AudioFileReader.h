#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** The one way our code opens audio files from outside: wavetables, sub waves, samples and
    impulse responses. Only the framework's basic formats open (WAV, AIFF, FLAC and Ogg on Linux);
    anything else, a relative path, anything but a regular file (a pipe, a device, a folder:
    refused as a missing file, without ever blocking on it; read through OutsideFileInputStream),
    or a file whose header the framework's readers cannot walk safely gives no reader: no sample
    rate from 1 kHz to 768 kHz, no length, no channel or more than 64, a sample size the format
    does not have (WAV and AIFF: 8, 16, 24 or 32 bits), frames too large for the framework's read
    buffer, or a WAV or AIFF file too short for the samples its header claims. The check is made
    on the header alone, before any sample is read. Used on the tables' loading threads, the
    state reader's and the message thread. */
class AudioFileReader
{
public:
    static std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& formats,
                                                          const juce::String& path);

    /** Reads the file from its start into its first channels, at most maxChannelsToRead (1 or
        2): at most maxFrames sample frames, never more than its header claims. Samples that are
        not finite read as 0, and magnitudes are limited to 10^6. A compressed file's header bounds
        nothing: its buffer grows with what its decoder gives, so a small file costs little
        whatever it claims. FLAC is decoded frame by frame on libFLAC and holds exactly the frames
        decoded; an Ogg read ends after the piece in which its decoder ran out of input or lost
        its way (the frames of that piece past it read as silence). Gives no channels when the
        read fails, the file holds no frame, or the read is stopped: shouldStop answers true, or
        the reading thread is asked to exit, between two pieces or two reads of the file. */
    static juce::AudioBuffer<float> read (juce::AudioFormatReader& reader, juce::int64 maxFrames,
                                          int maxChannelsToRead, const std::function<bool()>& shouldStop);

    /** Frames read at a time: small enough that a stop request is seen within a few
        milliseconds, and that a compressed file which holds nothing costs one piece. */
    static constexpr int readPieceFrames = 4096;
    static constexpr unsigned int maxChannels = 64;
    static constexpr double minSampleRate = 1000.0, maxSampleRate = 768000.0;

private:
    AudioFileReader() = delete;
};
