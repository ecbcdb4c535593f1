#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parse once, apply many: the parsed document of each layout file, kept while the file's
    modification time and size stay the same. Panels that lay out many rows from one file (matrix
    rows, effect pages) and every skin reload ask here instead of parsing the file again.

    Documents are shared and never changed after parsing. A file that does not parse is not kept, so
    it is read again on the next request. A bounded number of files is kept; the least recently used
    goes first. Any thread may ask; the cache takes its own lock. */
class ParsedLayoutCache
{
public:
    /** The file's root element, or null when the file is missing, not a regular file, or not a
        document XmlReader accepts. */
    static std::shared_ptr<const juce::XmlElement> get (const juce::File& layoutFile);

    static void clear();

    /** How many requests reached the disk (each one at least looks at the file's date). */
    static int getDiskAccessCount();

private:
    ParsedLayoutCache() = delete;
};
