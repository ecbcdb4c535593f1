#pragma once

#include "core/UserFileWriter.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

/** The metadata record of one sound-preset file: its name, bank, tag lists and rating, read from
    the header on the root element's opening tag. Made on the database's scan thread and on the
    message thread; its setters run on the message thread and write the changed attribute into the
    file at once, changing nothing else in it. Shared by reference count, so a view or the host
    that holds a record keeps it alive across a rescan. */
class OnePreset : public juce::ChangeBroadcaster, public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<OnePreset>;

    /** Reads the record of presetFile; soundPresetsRoot (the "Sound Presets" folder) decides the
        bank. Never fails: an unreadable file gives a record with its name and no metadata. */
    OnePreset (const juce::File& presetFile, const juce::File& soundPresetsRoot);
    ~OnePreset() override;

    // The setters: each replaces its field, writes the attribute and (but for the rating) sends a
    // change message, also when the value did not change. When the file cannot be written the
    // field keeps its old value and nothing is sent. A ";" inside a value would read back as
    // two values, so it is stored as ",".
    void setCategory (const juce::String& category);
    void setAuthor (const juce::String& newAuthor);
    void setSubCategories (const juce::StringArray& values);
    void setGenres (const juce::StringArray& values);
    void setUserTags (const juce::StringArray& values);
    /** Writes "rating" (0 to 5) when it differs from the current one; sends nothing. */
    void setRating (int newRating);
    /** The outcome of the last write into the file, for the view that asked for it to tell. */
    UserFileWriter::Result lastWrite;

    /** Writes one list attribute (values joined with ";") into the file; false when the write
        failed (a file that no longer parses is left alone and counts as written). */
    bool writeListAttribute (const juce::String& attributeName, const juce::StringArray& values);
    /** Makes header the whole document when it holds only the opening tag. */
    void loadFullXml();

    /** The record's list for a tag column ("Bank", "Categories", ...); any other name gives the bank. */
    juce::StringArray& listForColumn (const juce::String& columnName);
    const juce::StringArray& listForColumn (const juce::String& columnName) const;

    /** A header list value split at every ";" (no trimming); empty text is an empty list. */
    static juce::StringArray splitList (const juce::String& text);
    /** A value as a list may hold it: a ";" would split it, so it becomes ",". */
    static juce::String cleanValue (const juce::String& value);
    /** The bank of a file below soundPresetsRoot: the folder directly below "Factory", "User" or
        "DLC" on the way to it; empty outside those folders or directly in one of them. */
    static juce::String findBank (const juce::File& presetFile, const juce::File& soundPresetsRoot);

    static constexpr int maxRating = 5;

    juce::File file;
    juce::String name;
    /** The parsed root element: the opening tag only after a header read, the whole document
        after a whole read; none when the file could not be parsed. */
    std::unique_ptr<juce::XmlElement> header;
    /** The file had no usable header on its opening tag and was read whole (old layout). */
    bool needsUpdate = false;
    juce::StringArray bank, categories, subCategories, genres, author;
    int rating = 0;
    juce::StringArray userTags;

private:
    void readHeader (const juce::XmlElement& root);
    void setList (juce::StringArray& field, const juce::String& attributeName,
                  const juce::StringArray& values);
    /** Sets one attribute in the file as it is on disk now and writes it back; false on failure. */
    bool writeAttribute (const juce::String& attributeName, const juce::String& value);
    static juce::StringArray cleanValues (const juce::StringArray& values);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePreset)
};
