#include "core/AudioFileReader.h"

#include "core/EndWatchingInputStream.h"
#include "core/OutsideFileInputStream.h"

#include <FLAC/stream_decoder.h>

#include <cmath>
#include <limits>

namespace
{
// The framework's WAV and AIFF readers move through a file in steps of a 5760-byte buffer divided
// by the frame size: a larger frame makes that step 0 and the read never ends.
constexpr juce::int64 maxFrameBytes = 5760;

// Far above any real recording (full scale is 1), low enough that the sums of the band-limited
// copies and every later gain stay finite: a float file of samples near the float limit built
// frames of NaN.
constexpr float maxSampleMagnitude = 1.0e6f;

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format.startsWith ("WAV") || format.startsWith ("AIFF");
}

/** Whether the format stores samples of this many bits. The framework's WAV and AIFF readers
    copy 8, 16, 24 and 32 bits and leave samples of any other size unwritten (a 64-bit float WAV
    among them); an AIFF claiming -1 bits passed as a frame of one byte while the framework's
    reader, taking the size unsigned, never advanced. FLAC has 4 to 32 bits; Ogg reports 16. */
bool isSampleSizeOfTheFormat (const juce::AudioFormatReader& reader, juce::int64 bits)
{
    if (isUncompressed (reader))
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return bits >= 4 && bits <= 32;
}

/** Whether a reader's header passes every check (fileSize: the file's bytes). Signed 64-bit
    arithmetic throughout: the header's fields are unsigned and may be anything. */
bool isSafeToRead (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto bits = (juce::int64) reader.bitsPerSample, channels = (juce::int64) reader.numChannels,
               length = (juce::int64) reader.lengthInSamples;
    if (!(reader.sampleRate >= AudioFileReader::minSampleRate &&
          reader.sampleRate <= AudioFileReader::maxSampleRate) ||
        length < 1 || channels < 1 || channels > AudioFileReader::maxChannels ||
        !isSampleSizeOfTheFormat (reader, bits))
        return false;

    const auto frameBytes = channels * ((bits + 7) / 8);
    if (frameBytes > maxFrameBytes)
        return false;

    // The framework's readers read silence past the end of a file: a header of a few hundred
    // bytes claiming millions of samples would cost a buffer of that size. A WAV or AIFF file
    // stores every sample in its bytes per sample; a compressed file's size bounds nothing.
    return !isUncompressed (reader) || length <= fileSize / frameBytes;
}

/** Whether the read should end: shouldStop answers true, or the reading thread is asked to exit. */
bool stopRequested (const std::function<bool()>& shouldStop)
{
    return (shouldStop && shouldStop()) || juce::Thread::currentThreadShouldExit();
}

/** Makes room for frames up to needed (at most wanted) in a buffer that grows with what is read:
    doubling, so a long file is copied a few times only. */
void makeRoom (juce::AudioBuffer<float>& buffer, int numChannels, juce::int64 needed, juce::int64 wanted)
{
    if (needed > buffer.getNumSamples())
        buffer.setSize (
            numChannels,
            (int) juce::jmin (wanted, juce::jmax (needed, 2 * (juce::int64) buffer.getNumSamples())), true,
            false, true);
}

/** A FLAC file decoded frame by frame on the system libFLAC, into a buffer that grows with what
    is decoded. The framework's reader fills what its decoder cannot give with silence, and a
    decoder lost in damaged frames asks for no more input: neither the header nor the input's end
    says how much such a file holds, only the frames decoded do. Samples are scaled exactly as
    the framework's reader scales them. */
struct FlacDecoding
{
    // Calls that neither decode a frame nor read on before the decoder counts as lost: a damaged
    // frame costs one, and the next search for a frame reads on.
    static constexpr int maxIdleCalls = 16;

    juce::InputStream& input;
    const std::function<bool()>& shouldStop;
    juce::AudioBuffer<float> buffer;
    int numChannels, shift;
    juce::int64 wanted, bytesRead = 0;
    int numRead = 0;

    static FLAC__StreamDecoderReadStatus read (const FLAC__StreamDecoder*, FLAC__byte bytes[], size_t* size,
                                               void* client)
    {
        auto& d = *static_cast<FlacDecoding*> (client);
        // One call may read far while the decoder looks for a frame (a sparse file's gigabytes
        // of zeros): a stop request is heard between its reads.
        if (stopRequested (d.shouldStop))
            return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
        const auto n = d.input.read (bytes, (int) juce::jmin (*size, (size_t) 1 << 20));
        *size = (size_t) juce::jmax (0, n);
        d.bytesRead += juce::jmax (0, n);
        return n > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE
                     : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const samples[], void* client)
    {
        auto& d = *static_cast<FlacDecoding*> (client);
        const auto n = (int) juce::jmin ((juce::int64) frame->header.blocksize, d.wanted - d.numRead);
        if (n <= 0 || frame->header.channels < 1)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;

        makeRoom (d.buffer, d.numChannels, (juce::int64) d.numRead + n, d.wanted);

        constexpr auto scale = 1.0f / static_cast<float> (0x7fffffff); // the framework's fixed to float
        for (int ch = 0; ch < d.numChannels; ++ch)
        {
            const auto* source = samples[juce::jmin (ch, (int) frame->header.channels - 1)];
            auto* dest = d.buffer.getWritePointer (ch, d.numRead);
            for (int i = 0; i < n; ++i)
                dest[i] = (float) (juce::int32) ((juce::uint32) source[i] << d.shift) * scale;
        }
        d.numRead += n;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void error (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
};

/** Decodes from the start of the file's stream, which the framework's reader read the header from
    and is not asked for anything after this. */
juce::AudioBuffer<float> readFlac (juce::InputStream& input, int bitsPerSample, juce::int64 wanted,
                                   int numChannels, const std::function<bool()>& shouldStop)
{
    std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)> decoder (
        FLAC__stream_decoder_new(), FLAC__stream_decoder_delete);
    if (!input.setPosition (0) || decoder == nullptr)
        return {};

    FlacDecoding d{input,       shouldStop,         juce::AudioBuffer<float> (numChannels, 0),
                   numChannels, 32 - bitsPerSample, wanted};
    if (FLAC__stream_decoder_init_stream (decoder.get(), FlacDecoding::read, nullptr, nullptr, nullptr,
                                          nullptr, FlacDecoding::write, nullptr, FlacDecoding::error,
                                          &d) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata (decoder.get()))
        return {};

    for (int idle = 0; d.numRead < wanted && idle < FlacDecoding::maxIdleCalls;)
    {
        if (stopRequested (shouldStop))
            return {};
        const auto framesBefore = d.numRead;
        const auto bytesBefore = d.bytesRead;
        if (!FLAC__stream_decoder_process_single (decoder.get()))
            break;
        const auto state = FLAC__stream_decoder_get_state (decoder.get());
        if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED)
            break;
        idle = d.numRead == framesBefore && d.bytesRead == bytesBefore ? idle + 1 : 0;
    }

    if (d.numRead == 0 || stopRequested (shouldStop))
        return {}; // no frame in it: no file to read (or stopped in a read)
    d.buffer.setSize (numChannels, d.numRead, true, false, false);
    return std::move (d.buffer);
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> AudioFileReader::open (juce::AudioFormatManager& formats,
                                                                const juce::String& path)
{
    if (!juce::File::isAbsolutePath (path))
        return {};

    // As the format manager opens a file (the first format that takes its extension and opens
    // it), through a stream that tells the read where a compressed file's input ends. Only a
    // regular file opens, without blocking (a pipe would hold the thread for good, a device
    // never end), and its size is that of what was opened: a device's reads 0, a path's may
    // change in between.
    const juce::File file (path);
    for (auto* format : formats)
    {
        if (!format->canHandleFile (file))
            continue;
        auto input = OutsideFileInputStream::open (file);
        if (input == nullptr)
            return {};
        const auto fileSize = input->getTotalLength();
        std::unique_ptr<juce::AudioFormatReader> reader (
            format->createReaderFor (new EndWatchingInputStream (std::move (input)), true));
        if (reader != nullptr)
            return isSafeToRead (*reader, fileSize) ? std::move (reader) : nullptr;
    }
    return {};
}

juce::AudioBuffer<float> AudioFileReader::read (juce::AudioFormatReader& reader, juce::int64 maxFrames,
                                                int maxChannelsToRead,
                                                const std::function<bool()>& shouldStop)
{
    constexpr int maxReadChannels = 2;
    const auto numChannels =
        juce::jmin (maxChannelsToRead, (int) juce::jmin (reader.numChannels, (unsigned int) maxReadChannels));
    const auto wanted = juce::jmin (maxFrames, reader.lengthInSamples,
                                    (juce::int64) std::numeric_limits<int>::max() - readPieceFrames);
    if (numChannels < 1 || wanted < 1)
        return {};

    auto* const input = dynamic_cast<EndWatchingInputStream*> (reader.input);
    if (input != nullptr && reader.getFormatName().startsWith ("FLAC"))
        return readFlac (input->getSource(), (int) reader.bitsPerSample, wanted, numChannels, shouldStop);

    // Only what the decoder does from here on counts: opening may have touched the end.
    const auto growsWithInput = input != nullptr && !isUncompressed (reader);
    if (input != nullptr)
        input->watch (shouldStop);

    juce::AudioBuffer<float> buffer (
        numChannels, (int) (growsWithInput ? juce::jmin (wanted, (juce::int64) readPieceFrames) : wanted));
    int numRead = 0;
    while (numRead < wanted && !(growsWithInput && input->hasReachedEnd()))
    {
        if (stopRequested (shouldStop))
            return {};

        const auto piece = (int) juce::jmin ((juce::int64) readPieceFrames, wanted - numRead);
        makeRoom (buffer, numChannels, (juce::int64) numRead + piece, wanted);

        float* channels[maxReadChannels] = {};
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch] = buffer.getWritePointer (ch, numRead);
        if (!reader.read (channels, numChannels, numRead, piece))
            return {};

        // A float file may hold NaN, infinities or huge values, which would reach every voice
        // or convolution that plays it.
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < piece; ++i)
                channels[ch][i] =
                    std::isfinite (channels[ch][i])
                        ? juce::jlimit (-maxSampleMagnitude, maxSampleMagnitude, channels[ch][i])
                        : 0.0f;
        numRead += piece;
    }

    // Stopped in the last piece's read, which then gave silence.
    if (stopRequested (shouldStop))
        return {};

    // A compressed file that held less than its header claims keeps only what was read.
    if (numRead < buffer.getNumSamples())
        buffer.setSize (numChannels, numRead, true, false, false);
    return buffer;
}
