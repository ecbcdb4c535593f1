#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A regular file from outside, as a stream for the framework's audio and image readers. It is
    opened without blocking and kept only when what was opened is a regular file (a link to one
    counts): opening a pipe for reading waits for a writer, and a device such as /dev/zero never
    ends, so either would hold the thread that reads it for good. Its length is the file's size
    when opened: a file that grows while read is read as it was, one cut while read ends where
    it was cut. One thread at a time, as any stream. */
class OutsideFileInputStream final : public juce::InputStream
{
public:
    /** Null when the file is missing, cannot be read, or is not a regular file. */
    static std::unique_ptr<OutsideFileInputStream> open (const juce::File& file);
    ~OutsideFileInputStream() override;

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    /** The file's size when it was opened: a read that ends before it met a cut or an error. */
    juce::int64 getOpenedLength() const noexcept { return openedLength; }
    /** The system's error number of a read that failed, or 0: a read returns 0 both at the end
        and on an error, and only this tells them apart. */
    int getReadError() const noexcept { return readError; }

private:
    OutsideFileInputStream (int descriptor, juce::int64 size)
        : fd (descriptor), openedLength (size), length (size)
    {
    }

    const int fd;
    const juce::int64 openedLength;
    juce::int64 length; // the size when opened, less should the file end sooner
    juce::int64 position = 0;
    int readError = 0;

    JUCE_DECLARE_NON_COPYABLE (OutsideFileInputStream)
};
