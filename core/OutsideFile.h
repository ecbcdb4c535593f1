#pragma once

#include <juce_core/juce_core.h>

/** The one way our code reads a whole file that comes from outside: presets of every kind, the
    settings file, MIDI maps, skin layouts, images and fonts, and the tools' inputs. Audio files
    and images are read as streams of the same kind (OutsideFileInputStream).

    Only a regular file is read (a link to one counts); a pipe, a device, a socket or a folder is
    refused as a missing file is, without ever blocking on it. No size is trusted (a device's is
    0, a sparse file's anything): at most maxBytes are read, and a file that holds more is
    refused once maxBytes + 1 have been read. Reading goes in pieces, and stops, refusing the
    file, when the thread reading is asked to exit, so a thread stopping at unload is never
    killed by force in the middle of a read. */
class OutsideFile
{
public:
    /** The whole file into result (emptied first); false when it is missing, not a regular file,
        larger than maxBytes, unreadable, or the reading thread is asked to exit. */
    static bool read (const juce::File& file, size_t maxBytes, juce::MemoryBlock& result);

    /** At most the first maxBytes of the file (fewer when it holds fewer); false as read. */
    static bool readStart (const juce::File& file, size_t maxBytes, juce::MemoryBlock& result);

    /** Whether the path names a regular file (or a link to one), found without opening it. */
    static bool isRegularFile (const juce::File& file);

    /** Bytes read at a time between two looks at the reading thread. */
    static constexpr int pieceBytes = 1 << 16;

private:
    OutsideFile() = delete;
};
