#pragma once

#include <juce_core/juce_core.h>

class OutsideFileInputStream;

/** The one way our code writes a file of the user's: presets of every kind, MIDI maps, copies of
    samples and tables, the settings file. The bytes go into a temporary file in the target's own
    folder, which is renamed over the target only once every byte is written and flushed, so the
    target is either the new file whole or the earlier one untouched. Missing folders on the way
    are made. A failure says why, in words a musician can act on. */
class UserFileWriter
{
public:
    enum class Failure
    {
        none,
        noSpace, // the disk or the user's quota is full
        noPermission, // the folder or the file may not be written by this user
        readOnlyDisk, // the disk is mounted read-only
        folderInTheWay, // a folder stands at the target's path
        fileInTheWay, // a file stands where a folder on the way should be
        nameTooLong, // the name or the path is longer than the system takes
        sourceUnreadable, // a copy's source is missing, unreadable or no regular file
        sourceCut, // a copy's source ended before the size it had when opened
        other
    };

    struct Result
    {
        juce::File file;
        Failure failure = Failure::none;
        int error = 0; // the system's error number behind an "other" failure

        bool wasOk() const { return failure == Failure::none; }
        explicit operator bool() const { return wasOk(); }
        /** Why it failed, as a sentence; empty when it did not. */
        juce::String reason() const;
        /** The file's full path and, on the next line, the reason. */
        juce::String describe() const;
    };

    static Result write (const juce::File& target, const void* data, size_t numBytes);
    /** The text as UTF-8, without a byte-order mark. */
    static Result writeText (const juce::File& target, const juce::String& text);
    /** The document exactly as the framework's XmlElement::writeTo would write it. */
    static Result writeXml (const juce::File& target, const juce::XmlElement& document,
                            const juce::XmlElement::TextFormat& format = {});
    /** A copy of a regular file, read in pieces (a sample may be gigabytes). Every byte the
        source held when it was opened must be read: a source cut or failing while it is read
        fails the copy, and nothing is written. */
    static Result copy (const juce::File& source, const juce::File& target);
    /** The same from a source already open, read from its start. */
    static Result copy (OutsideFileInputStream& source, const juce::File& target);
    /** The folder with every missing folder above it; fine when it exists. */
    static Result createFolder (const juce::File& folder);

    /** The failure an error number stands for. */
    static Failure failureFor (int errorNumber);

    /** Bytes handed to the system in one write while copying. */
    static constexpr int copyPieceBytes = 1 << 16;

private:
    UserFileWriter() = delete;
};
