#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads XML from files, strings and host state. The framework's reader never returns from a
    processing instruction followed by text inside an element ("<a><?p?>text</a>"): one damaged
    file would hang the thread that reads it. None of our documents holds a processing instruction
    past the declaration, so text that does is refused before it is parsed. */
struct XmlReader
{
    static bool isSafeToParse (const juce::String& text);

    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    /** Files and bytes are decoded as the framework decodes a file: by a UTF-16 byte order mark,
        else as UTF-8 when they are valid UTF-8, else as Windows-1252; so no reader ever sees
        broken UTF-8, which the framework's tokenisers walk past the end of. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t sizeInBytes);

    /** The host state's form: the framework's binary header, then the document's text. */
    static std::unique_ptr<juce::XmlElement> parseFromBinary (const void* data, int sizeInBytes);

    /** The root element's opening tag alone (its attributes, no children), from at most the
        first 8192 bytes of the file, decoded as parse decodes a file; a character cut by that
        limit is left out. What the preset database reads of every file. */
    static std::unique_ptr<juce::XmlElement> parseOpeningTag (const juce::File& file);

    /** Bytes as text, decoded as parse decodes them; the text ends at the first zero byte. */
    static juce::String decode (const void* data, size_t sizeInBytes);

    /** Whether the framework's own file reader, which walks a file's bytes as they stand, may be
        given these: text after a UTF-16 byte order mark, or valid UTF-8 without a zero byte. */
    static bool isSafeForFrameworkReader (const void* data, size_t sizeInBytes);
};
