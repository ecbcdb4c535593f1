#include "core/SafePropertiesFile.h"

#include "core/OutsideFile.h"
#include "core/ProcessFileLock.h"
#include "core/XmlReader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The framework's settings document.
constexpr const char* rootTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

/** Text that opens with a tag is a document to the framework, which stores it as an element. */
bool looksLikeDocument (const juce::String& value)
{
    auto start = value.getCharPointer();
    start.incrementToEndOfWhitespace();
    return *start == '<';
}

juce::PropertiesFile::Options withoutFrameworkSaving (juce::PropertiesFile::Options options)
{
    options.doNotSave = true;
    return options;
}

/** Moves the file aside as "<name>.damaged"; renamed, never copied: a copy would read it. */
bool setAside (const juce::File& file)
{
    const auto kept = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false);
    return std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0;
}

/** value with the edits applied, when it is a document of their element; else value as it is. */
template <typename Edits>
juce::String withEdits (const juce::String& value, const Edits& edits, bool orEmpty)
{
    if (edits.empty())
        return value;
    const auto& tagName = edits.front().tagName;
    auto document = XmlReader::parse (value);
    if (document == nullptr || !document->hasTagName (tagName))
    {
        if (!orEmpty)
            return value;
        document = std::make_unique<juce::XmlElement> (tagName);
    }
    for (const auto& e : edits)
        e.edit (*document);
    return document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

/** The document's bytes as the framework writes them, when the reader takes them back. */
bool serialiseReadably (const juce::StringPairArray& values, juce::MemoryOutputStream& bytes)
{
    bytes.reset();
    SafePropertiesFile::makeDocument (values)->writeTo (bytes, {});
    juce::StringPairArray again;
    return SafePropertiesFile::readValues (bytes.getData(), bytes.getDataSize(), again) &&
           again.size() == values.size();
}
} // namespace

//==================================================================================================
SafePropertiesFile::FileState SafePropertiesFile::read (const juce::File& file, juce::StringPairArray& values)
{
    values.clear();
    const auto path = file.getFullPathName();
    struct stat info = {};
    if (path.isEmpty())
        return FileState::missing;
    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == EACCES ? FileState::unopenable : FileState::missing;
    if (!S_ISREG (info.st_mode))
        return FileState::damaged;

    // A good file this user may not read is no damaged file.
    if (const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); fd >= 0)
        ::close (fd);
    else if (errno == EACCES || errno == EPERM)
        return FileState::unopenable;

    juce::MemoryBlock data;
    if (!OutsideFile::read (file, (size_t) maxFileBytes, data) ||
        !readValues (data.getData(), data.getSize(), values))
    {
        values.clear();
        return FileState::damaged;
    }
    return FileState::readable;
}

bool SafePropertiesFile::readValues (const void* data, size_t numBytes, juce::StringPairArray& values)
{
    // The framework parses these bytes itself, so they must be bytes it walks safely, in a
    // document our reader accepts; it looks each name up along all the names before it, so their
    // count is bounded; and it parses every value again when it saves.
    values.clear();
    if (numBytes > (size_t) maxFileBytes || !XmlReader::isSafeForFrameworkReader (data, numBytes))
        return false;
    const auto document = XmlReader::parse (data, numBytes);
    if (document == nullptr || !document->hasTagName (rootTag))
        return false;

    // Each value as the framework takes it up: the text of a value's element, else its attribute.
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    int count = 0;
    for (const auto* value : document->getChildIterator())
    {
        if (++count > maxValues)
            return false;
        const auto* element = value->getFirstChildElement();
        const auto text =
            element != nullptr ? element->toString (format) : value->getStringAttribute (valueAttribute);
        if (!XmlReader::isSafeForFrameworkParser (text))
            return false;
        if (const auto name = value->getStringAttribute (nameAttribute);
            value->hasTagName (valueTag) && name.isNotEmpty())
            values.set (name, text);
    }
    return true;
}

std::unique_ptr<juce::XmlElement> SafePropertiesFile::makeDocument (const juce::StringPairArray& values)
{
    auto document = std::make_unique<juce::XmlElement> (rootTag);
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = document->createNewChildElement (valueTag);
        const auto& value = values.getAllValues()[i];
        e->setAttribute (nameAttribute, values.getAllKeys()[i]);
        // As the framework stores it: a value that is a document as the element's child.
        if (auto child = looksLikeDocument (value) ? XmlReader::parse (value) : nullptr)
            e->addChildElement (child.release());
        else
            e->setAttribute (valueAttribute, value);
    }
    return document;
}

juce::File SafePropertiesFile::lockFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".lock");
}

SafePropertiesFile::Prepared SafePropertiesFile::prepare (const juce::File& settingsFile)
{
    Prepared prepared{settingsFile, true, {}};
    switch (read (settingsFile, prepared.values))
    {
        case FileState::missing:
        case FileState::readable:
            return prepared;
        case FileState::unopenable:
            prepared.mayWrite = false;
            return prepared;
        case FileState::damaged:
            break;
    }
    // Whatever stands at the path and is no settings file we read, a pipe, a device or a link to
    // one among them, is moved aside before the framework could open it. Neither movable nor
    // readable: this session reads nothing and saves beside it.
    if (!setAside (settingsFile))
        prepared.file =
            settingsFile.getSiblingFile (settingsFile.getFileName() + ".new").getNonexistentSibling (false);
    return prepared;
}

//==================================================================================================
SafePropertiesFile::SafePropertiesFile (const Prepared& settingsFile, const Options& fileOptions)
    : juce::PropertiesFile (settingsFile.file, withoutFrameworkSaving (fileOptions)),
      savingOptions (fileOptions), writable (settingsFile.mayWrite),
      synced (fileOptions.ignoreCaseOfKeyNames), retryTimer (*this)
{
    // The framework has read the file (prepare vetted it); the values are those prepare read, as
    // this class reads them, so that later merges compare like with like.
    {
        const juce::ScopedLock sl (getLock());
        getAllProperties() = settingsFile.values;
        getAllProperties().setIgnoresCase (fileOptions.ignoreCaseOfKeyNames);
    }
    dropUnsafeValues();
    synced = getAllProperties();
    lastResult.file = getFile();
}

SafePropertiesFile::SafePropertiesFile (const juce::File& settingsFile, const Options& fileOptions)
    : SafePropertiesFile (prepare (settingsFile), fileOptions)
{
}

SafePropertiesFile::~SafePropertiesFile()
{
    retryTimer.stopTimer();
    saveIfNeeded();
    // The framework's destructor finds nothing to save: its saving is off.
}

bool SafePropertiesFile::dropUnsafeValues()
{
    const juce::ScopedLock sl (getLock());
    auto& values = getAllProperties();
    bool dropped = false;
    for (int i = values.size(); --i >= 0;)
    {
        if (!XmlReader::isSafeForFrameworkParser (values.getAllValues()[i]))
        {
            values.remove (i);
            dropped = true;
        }
    }
    return dropped;
}

void SafePropertiesFile::propertyChanged()
{
    dropUnsafeValues();
    // Marks the file unsaved and starts the framework's timer, which ends in timerCallback here.
    juce::PropertiesFile::propertyChanged();
}

void SafePropertiesFile::stopFrameworkTimer()
{
    // The framework's save stops its timer first; with its saving off, that is all it does.
    juce::PropertiesFile::save();
}

void SafePropertiesFile::timerCallback()
{
    // The framework's timer, started by each change: it repeats until stopped.
    stopFrameworkTimer();
    saveIfNeeded();
}

bool SafePropertiesFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return !needsToBeSaved() || save();
}

UserFileWriter::Result SafePropertiesFile::lastSaveResult() const
{
    const juce::ScopedLock sl (getLock());
    return lastResult;
}

bool SafePropertiesFile::merge (juce::StringPairArray& merged, juce::StringArray& notWritten)
{
    juce::StringPairArray onDisk (savingOptions.ignoreCaseOfKeyNames);
    switch (read (getFile(), onDisk))
    {
        case FileState::missing:
        case FileState::readable:
            break;
        case FileState::unopenable:
            writable = false; // left as it is for the rest of the session
            lastResult.failure = UserFileWriter::Failure::noPermission;
            lastResult.error = EACCES;
            return false;
        case FileState::damaged:
            // Damaged by someone else since: kept aside as at start, and ours written anew.
            if (!setAside (getFile()))
            {
                const int error = errno;
                lastResult.failure = UserFileWriter::failureFor (error);
                lastResult.error = error;
                return false;
            }
            break;
    }

    const auto& current = getAllProperties();
    const auto editsOf = [this] (const juce::String& key) -> const std::vector<PendingEdit>* {
        const auto found = pendingEdits.find (editKeyOf (key));
        return found != pendingEdits.end() ? &found->second : nullptr;
    };
    merged = onDisk;
    for (const auto& key : synced.getAllKeys())
        if (!current.containsKey (key))
            merged.remove (juce::StringRef (key));

    // Changed values of keys the file holds go first, new keys last: should the file reach its
    // bounds, what is given up is a new key before a change to a value the file already holds.
    juce::StringArray changed, added;
    for (int i = 0; i < current.size(); ++i)
    {
        const auto& key = current.getAllKeys()[i];
        const auto& value = current.getAllValues()[i];
        const auto* edits = editsOf (key);
        if (edits == nullptr && synced.containsKey (key) && synced.getValue (key, {}) == value)
            continue;
        (onDisk.containsKey (key) ? changed : added).add (key);
        auto saved = value;
        if (onDisk.containsKey (key) &&
            attributeMergedKeys.contains (key, savingOptions.ignoreCaseOfKeyNames))
            saved = mergeAttributes (onDisk.getValue (key, {}), synced.getValue (key, {}), value);
        // The edits went into this process's value and into what it synced last, so the merge
        // above carried none of them: they are made again in the document the file holds.
        if (edits != nullptr)
            saved = withEdits (saved, *edits, false);
        merged.set (key, saved);
    }
    changed.addArray (added);

    juce::MemoryOutputStream bytes;
    while (!serialiseReadably (merged, bytes))
    {
        if (changed.isEmpty())
        {
            // Cannot happen for a file that was read back whole; kept safe all the same.
            lastResult.failure = UserFileWriter::Failure::other;
            lastResult.error = EINVAL;
            return false;
        }
        const auto key = changed[changed.size() - 1];
        changed.remove (changed.size() - 1);
        if (onDisk.containsKey (key))
            merged.set (key, onDisk.getValue (key, {}));
        else
            merged.remove (juce::StringRef (key));
        notWritten.add (key);
    }
    lastResult = UserFileWriter::write (getFile(), bytes.getData(), bytes.getDataSize());
    return lastResult.wasOk();
}

void SafePropertiesFile::mergeAttributesOf (const juce::String& key)
{
    const juce::ScopedLock sl (getLock());
    attributeMergedKeys.addIfNotAlreadyThere (key, savingOptions.ignoreCaseOfKeyNames);
}

juce::String SafePropertiesFile::editKeyOf (const juce::String& key) const
{
    return savingOptions.ignoreCaseOfKeyNames ? key.toLowerCase() : key;
}

void SafePropertiesFile::editDocument (const juce::String& key, const juce::String& tagName,
                                       DocumentEdit edit)
{
    {
        const juce::ScopedLock sl (getLock());
        const std::vector<PendingEdit> one{{tagName, edit}};
        // Made in what this process last read or wrote as well, the edit is no difference between
        // the two that a merge by attribute would write whole over another process's changes.
        synced.set (key, withEdits (synced.getValue (key, {}), one, true));
        pendingEdits[editKeyOf (key)].push_back ({tagName, std::move (edit)});
        getAllProperties().set (key, withEdits (getValue (key), one, true));
    }
    // The value may be what this process held already: nothing else would start the save.
    propertyChanged();
}

juce::String SafePropertiesFile::mergeAttributes (const juce::String& onDisk, const juce::String& synced,
                                                  const juce::String& current,
                                                  const juce::StringArray& marked)
{
    const auto ours = XmlReader::parse (current);
    auto theirs = XmlReader::parse (onDisk);
    // Attributes are looked up along the element's list: a merge of many would cost their square.
    const auto mergeable = [] (const juce::XmlElement* e) {
        return e != nullptr && e->getNumChildElements() == 0 && e->getNumAttributes() <= maxMergedAttributes;
    };
    if (!mergeable (ours.get()) || !mergeable (theirs.get()) || ours->getTagName() != theirs->getTagName())
        return current;

    // What this process last read or wrote; nothing (every attribute of ours is new) when that was
    // no document of the same element.
    auto base = XmlReader::parse (synced);
    if (!mergeable (base.get()) || base->getTagName() != ours->getTagName())
        base = std::make_unique<juce::XmlElement> (ours->getTagName());

    const auto apply = [&] (const juce::String& name) {
        const bool inOurs = ours->hasAttribute (name), inBase = base->hasAttribute (name);
        if (inOurs == inBase && ours->getStringAttribute (name) == base->getStringAttribute (name) &&
            !marked.contains (name))
            return;
        if (inOurs)
            theirs->setAttribute (name, ours->getStringAttribute (name));
        else
            theirs->removeAttribute (name);
    };
    for (int i = 0, n = ours->getNumAttributes(); i < n; ++i)
        apply (ours->getAttributeName (i));
    for (int i = 0, n = base->getNumAttributes(); i < n; ++i)
        if (!ours->hasAttribute (base->getAttributeName (i)))
            apply (base->getAttributeName (i));
    for (const auto& name : marked)
        if (!ours->hasAttribute (name) && !base->hasAttribute (name))
            apply (name);
    return theirs->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void SafePropertiesFile::takeWritten (const juce::StringPairArray& written,
                                      const juce::StringArray& notWritten)
{
    auto& current = getAllProperties();
    juce::StringPairArray updated (written);
    for (const auto& key : notWritten)
    {
        if (current.containsKey (key))
            updated.set (key, current.getValue (key, {}));
        else
            updated.remove (juce::StringRef (key));
    }
    const bool othersChanged = !(updated == current);
    current = updated;
    synced = written;
    if (othersChanged)
        sendChangeMessage(); // values another process saved
}

bool SafePropertiesFile::save()
{
    const juce::ScopedLock sl (getLock());
    stopFrameworkTimer();
    retryTimer.stopTimer();
    lastResult = {};
    lastResult.file = getFile();
    if (!writable)
    {
        lastResult.failure = UserFileWriter::Failure::noPermission;
        return false;
    }
    if (lastResult = UserFileWriter::createFolder (getFile().getParentDirectory()); !lastResult)
        return false;

    juce::StringPairArray merged (savingOptions.ignoreCaseOfKeyNames);
    juce::StringArray notWritten;
    {
        const ProcessFileLock fileLock (lockFileFor (getFile()), lockTimeoutMs);
        if (!fileLock.isLocked())
        {
            // Another process holds it for longer than a save takes: try again a little later.
            lastResult = {};
            lastResult.file = getFile();
            lastResult.failure = UserFileWriter::Failure::other;
            lastResult.error = EWOULDBLOCK;
            retryTimer.startTimer (retryMs);
            return false;
        }
        if (!merge (merged, notWritten))
            return false;
    }
    takeWritten (merged, notWritten);
    // A key that could not be written is now synced as the file holds it: its difference from
    // this process's value carries the edits to the next save.
    pendingEdits.clear();
    setNeedsToBeSaved (false);
    return true;
}

bool SafePropertiesFile::reload()
{
    const juce::ScopedLock sl (getLock());
    stopFrameworkTimer();
    retryTimer.stopTimer();
    juce::StringPairArray values (savingOptions.ignoreCaseOfKeyNames);
    const auto state = read (getFile(), values);
    if (state == FileState::damaged)
        setAside (getFile());
    writable = state != FileState::unopenable;
    getAllProperties() = values;
    dropUnsafeValues();
    synced = getAllProperties();
    pendingEdits.clear();
    setNeedsToBeSaved (false);
    return state != FileState::damaged;
}
