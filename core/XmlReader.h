#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads every XML document that comes from outside: host state, presets of every kind, MIDI
    maps, skin layouts, the settings file and its values. The framework's own parser expands
    entities by recursion, recurses once per nesting level and appends character references one
    at a time, so a small hostile file overflows the stack or runs for seconds: no document from
    outside ever reaches it. Documents are parsed by expat, which runs in time linear in its input,
    and built into the framework's element tree without recursion (an element with many attributes
    from a flat opening tag written here, see the source).

    What is refused, as a damaged document is: a document type declaration (so no entity other
    than the five predefined ones and character references is ever expanded), a processing
    instruction past the XML declaration, elements nested deeper than maxDepth, more than
    maxAttributesPerElement attributes on one element or more than maxNames distinct element and
    attribute names in one document, and anything that is not well-formed XML. Text after the
    root element's end is ignored, as the framework ignores it.

    The tree has the framework parser's shape: text between elements becomes a text element unless
    it is only white space, each CDATA section a text element of its own. */
struct XmlReader
{
    /** Our documents nest a few levels (a sound: 3); the framework's element destructor and
        copy recurse once per level, so the cap keeps that shallow. */
    static constexpr int maxDepth = 256;

    /** Our largest element (a sound's parameters) has 431 attributes and a sound 539 distinct
        names. The framework's element looks up each new attribute's name in its whole list, and
        pools every distinct tag and attribute name in one sorted array for the whole process:
        both counts are kept far from where that turns quadratic. */
    static constexpr int maxAttributesPerElement = 2048;
    static constexpr int maxNames = 8192;

    /** A host hands back whatever a project file holds: a document's size and its count of
        elements (text elements too) are bounded, so that none costs more than a few hundred
        megabytes or a few seconds to build. Ours: a factory sound holds at most 23 kB and 70
        elements, the skin's layout 61 kB and 530; a state with every arpeggiator cell set and a
        chord of sixteen notes on every key would hold some 4,000 elements. */
    static constexpr size_t maxDocumentBytes = size_t (8) << 20;
    static constexpr int maxElements = 100000;

    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    /** Files and bytes are decoded as the framework decodes a file: by a UTF-16 byte order mark,
        else as UTF-8 when they are valid UTF-8, else as Windows-1252. A file is read through
        OutsideFile: a regular file of at most maxDocumentBytes, or nothing. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t sizeInBytes);

    /** The host state's form: the framework's binary header, then the document's text. */
    static std::unique_ptr<juce::XmlElement> parseFromBinary (const void* data, int sizeInBytes);

    /** The root element's opening tag alone (no children), from at most the first 8192 bytes of
        the file, decoded as parse decodes a file; a character cut by that limit is left out.
        What the preset database reads of every file. Only the attributes named are kept: the
        framework pools every attribute name it is given for the whole process and never frees
        one, so a scan of thousands of files, each with names of its own, would grow it without
        end (and each new name costs an insert into one sorted array). */
    static std::unique_ptr<juce::XmlElement> parseOpeningTag (const juce::File& file,
                                                              const juce::StringArray& attributesKept);

    /** Bytes as text, decoded as parse decodes them; the text ends at the first zero byte. */
    static juce::String decode (const void* data, size_t sizeInBytes);

    /** Whether the framework's own file reader, which walks a file's bytes as they stand, may be
        given these: text after a UTF-16 byte order mark, or valid UTF-8 without a zero byte. */
    static bool isSafeForFrameworkReader (const void* data, size_t sizeInBytes);

    /** Whether the framework's parser may be handed this text (its properties file parses every
        value it saves): text that does not begin with an element, or a document this reader
        accepts, at most maxFrameworkTextLength characters long (the framework's parser spends
        time quadratic in a text's character references). */
    static bool isSafeForFrameworkParser (const juce::String& text);
    static constexpr int maxFrameworkTextLength = 1 << 18;
};
