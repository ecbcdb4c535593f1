#pragma once

#include "core/UserFileWriter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <vector>

/** The framework's properties file, as the plug-in in several processes at once may share it
    (hosts that run each plug-in in a process of its own, the Standalone beside a DAW):

    - A save takes a lock that other processes wait for, reads the file as it is now, applies only
      the values this process changed since it last read or wrote the file, and writes the result
      whole through UserFileWriter. Values another process saved come in with it, and listeners
      hear of them. The framework's own saving, which writes every value this process holds, is
      switched off: save, saveIfNeeded and reload here hide the framework's, so call them on this
      class.
    - Only values the framework's own XML parser may be handed are held: it parses every value
      again when it saves, and some text sends it into endless recursion. Such a value is dropped
      as it is set.
    - What is written is read back as the reader below reads it: a change that would take the
      file past its bounds, or make it a file the reader refuses, is not written.
    - A value that several processes each change in parts (the MIDI map: one attribute a
      controller) may be merged attribute by attribute: see mergeAttributesOf; and edited within
      its attributes (one entry of a controller's list): see editDocument.

    The document keeps the framework's layout: a root "PROPERTIES", one "VALUE" per key with
    "name" and "val", a value that is a document stored as the element's child. */
class SafePropertiesFile : public juce::PropertiesFile
{
public:
    /** What stands at the settings file's path. */
    enum class FileState
    {
        missing,
        readable,
        unopenable, // a regular file this user may not open: left alone, never written over
        damaged // anything else: not a regular file, too large, not a settings document
    };

    /** The file to read, whether it may be written this session, and its values as read; see
        prepare. */
    struct Prepared
    {
        juce::File file;
        bool mayWrite = true;
        juce::StringPairArray values;
    };

    /** A file that is damaged is moved aside, kept for the musician as "<name>.damaged", and the
        settings start from their defaults; one that may not be opened is left as it is and the
        session saves nothing over it. Never opens anything but a regular file. */
    static Prepared prepare (const juce::File& settingsFile);

    /** fileOptions as the settings are to be saved (the framework's saving is switched off). */
    SafePropertiesFile (const Prepared& settingsFile, const Options& fileOptions);
    SafePropertiesFile (const juce::File& settingsFile, const Options& fileOptions);
    ~SafePropertiesFile() override;

    /** Merges this process's changes into the file as it is now and writes it; false when
        nothing could be written (see lastSaveResult). */
    bool save();
    bool saveIfNeeded();
    /** Reads the file again (setting a damaged one aside), forgetting unsaved changes. */
    bool reload();

    /** The outcome of the last attempt to write the file. */
    UserFileWriter::Result lastSaveResult() const;

    /** The value of key, when it is a document, is saved attribute by attribute: the attributes
        this process set, changed or removed since it last read or wrote the file are applied to
        the document the file holds now, and every other attribute stays as the file has it. A
        value that is no document, or of another element, is saved whole. Any thread. */
    void mergeAttributesOf (const juce::String& key);

    /** A change to a document that only adds or removes parts of it. Applied again to a document
        that holds it already, it changes nothing more. */
    using DocumentEdit = std::function<void (juce::XmlElement&)>;

    /** Applies edit to this process's value of key, a document of element tagName (an empty one
        when the value is none), and at the next save again to the document the file holds then,
        under the file's lock: what other processes stored in the same attributes stays. The edit
        is this process's change even where the file already holds it. Any thread. */
    void editDocument (const juce::String& key, const juce::String& tagName, DocumentEdit edit);

    /** What mergeAttributesOf saves: onDisk with the attributes that differ between synced and
        current, and those named in marked, taken from current; current whole when onDisk and
        current are not documents of one element without children, of at most
        maxMergedAttributes attributes. */
    static juce::String mergeAttributes (const juce::String& onDisk, const juce::String& synced,
                                         const juce::String& current, const juce::StringArray& marked = {});

    /** Removes every value the framework's parser may not be handed; true when one was removed. */
    bool dropUnsafeValues();

    /** The file's values as the framework reads them, when it is readable. */
    static FileState read (const juce::File& file, juce::StringPairArray& values);
    /** The document's values, or false when the bytes are no settings file we read. */
    static bool readValues (const void* data, size_t numBytes, juce::StringPairArray& values);
    /** The values as the framework's document. */
    static std::unique_ptr<juce::XmlElement> makeDocument (const juce::StringPairArray& values);

    /** The lock file beside the settings file that every save takes. */
    static juce::File lockFileFor (const juce::File& settingsFile);

    /** The framework reads the file itself, and its parser crashes or hangs on some text (see
        XmlReader): larger than this, the file is no settings file of ours. */
    static constexpr juce::int64 maxFileBytes = 1 << 20;
    /** The framework's properties look each value's name up along every name before it, so a
        file of tens of thousands of names takes minutes to load: a file holding more values than
        this is no settings file of ours. Our code reads 46 keys and writes 22 of them. */
    static constexpr int maxValues = 1024;
    /** A document value holding more attributes than this is saved whole (the MIDI map holds
        one a controller, 128 at most). */
    static constexpr int maxMergedAttributes = 1024;
    /** How long a save waits for another process's save to end before trying again later. */
    static constexpr int lockTimeoutMs = 2000;
    static constexpr int retryMs = 500;

protected:
    void propertyChanged() override;

private:
    /** Tries a save again after another process held the lock too long. */
    struct RetryTimer : juce::Timer
    {
        explicit RetryTimer (SafePropertiesFile& f) : owner (f) {}
        void timerCallback() override
        {
            stopTimer();
            owner.saveIfNeeded();
        }
        SafePropertiesFile& owner;
    };

    void timerCallback() override;
    void stopFrameworkTimer();
    /** The merged values, or nothing when the file at the path may not be written over. */
    bool merge (juce::StringPairArray& merged, juce::StringArray& notWritten);
    /** Takes what was written as this process's values, keeping what could not be written. */
    void takeWritten (const juce::StringPairArray& written, const juce::StringArray& notWritten);
    /** A key as pendingEdits holds it (key names may ignore case). */
    juce::String editKeyOf (const juce::String& key) const;

    Options savingOptions;
    bool writable = true;
    /** The values as this process last read or wrote them: what it changed since is told apart
        from what another process did. */
    juce::StringPairArray synced;
    juce::StringArray attributeMergedKeys;
    struct PendingEdit
    {
        juce::String tagName;
        DocumentEdit edit;
    };
    /** Per key, the editDocument calls since the last save, in order. */
    std::map<juce::String, std::vector<PendingEdit>> pendingEdits;
    UserFileWriter::Result lastResult;
    RetryTimer retryTimer;

    JUCE_DECLARE_NON_COPYABLE (SafePropertiesFile)
};
