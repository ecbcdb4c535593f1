#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** An input stream that passes every call to the one it owns and notes when its reader asks for
    more at the end (a read that gives nothing, or isExhausted() answering true), or seeks: the
    framework's Ogg reader reads in order and seeks only when its decoder lost its way in the data.
    Only what comes after watch() counts, for decoders look at the end while they open (vorbisfile
    seeks there to find the length). Every compressed file opens through it; a FLAC file is then
    decoded from its source directly. Once its read is to stop (the stop test given to watch()
    answers true, or the thread reading is asked to exit), reads give nothing, as at the input's
    end: a decoder may read far in one call while it looks for its next frame or page (through a
    sparse file's gigabytes of zeros). One thread at a time, as any stream. */
class EndWatchingInputStream final : public juce::InputStream
{
public:
    explicit EndWatchingInputStream (std::unique_ptr<juce::InputStream> source);

    /** Forgets whatever happened so far and watches from now on; reads stop once shouldStop
        answers true (asked before every read). */
    void watch (std::function<bool()> shouldStop = {});
    bool hasReachedEnd() const noexcept { return reachedEnd; }
    /** The stream it watches, for a reader that decodes the file itself. */
    juce::InputStream& getSource() noexcept { return *source; }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;
    void skipNextBytes (juce::int64 numBytesToSkip) override;

private:
    std::unique_ptr<juce::InputStream> source;
    std::function<bool()> stopTest;
    bool watching = false, reachedEnd = false;
};
