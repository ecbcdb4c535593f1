#include "presets/OnePreset.h"

#include "core/XmlReader.h"
#include "platform/FileNameMatching.h"
#include "presets/PresetColumns.h"

namespace
{
constexpr const char* outerHeaderOnlyAttribute = "outerHeaderOnly";
constexpr const char* ratingAttribute = "rating";
constexpr std::array<const char*, 3> bankFolders{"Factory", "User", "DLC"};

/** Written the framework's default way: UTF-8 declaration, CR LF, through a temporary file. */
UserFileWriter::Result writeDocument (const juce::XmlElement& root, const juce::File& file)
{
    return UserFileWriter::writeXml (file, root, juce::XmlElement::TextFormat());
}
} // namespace

OnePreset::OnePreset (const juce::File& presetFile, const juce::File& soundPresetsRoot) : file (presetFile)
{
    // Everything before the last dot: a file named only by its extension has no name.
    const auto fileName = file.getFileName();
    name = fileName.contains (".") ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;

    // The header's names alone: the record needs no other, and a pack's own names would each
    // stay in the framework's name pool for good.
    header = XmlReader::parseOpeningTag (file, {"genres", "userTags", "subCategories", "categories", "author",
                                                ratingAttribute, outerHeaderOnlyAttribute});
    if (header == nullptr || !header->getBoolAttribute (outerHeaderOnlyAttribute))
    {
        header = XmlReader::parse (file);
        needsUpdate = true;
    }

    if (header == nullptr)
        return;

    readHeader (*header);
    bank.add (findBank (file, soundPresetsRoot));
}

OnePreset::~OnePreset() = default;

void OnePreset::readHeader (const juce::XmlElement& root)
{
    // Read like atoi, then limited to the stars there are.
    rating = juce::jlimit (0, maxRating, root.getStringAttribute (ratingAttribute).getIntValue());
    genres = splitList (root.getStringAttribute ("genres"));
    userTags = splitList (root.getStringAttribute ("userTags"));
    categories = splitList (root.getStringAttribute ("categories"));
    categories.removeRange (1, categories.size());
    subCategories = splitList (root.getStringAttribute ("subCategories"));
    author = splitList (root.getStringAttribute ("author"));
}

juce::StringArray OnePreset::splitList (const juce::String& text)
{
    juce::StringArray values;
    if (text.isEmpty())
        return values;

    int start = 0;
    for (;;)
    {
        const int end = text.indexOfChar (start, ';');
        if (end < 0)
        {
            values.add (text.substring (start));
            return values;
        }
        values.add (text.substring (start, end));
        start = end + 1;
    }
}

juce::String OnePreset::cleanValue (const juce::String& value)
{
    return value.replaceCharacter (';', ',');
}

juce::StringArray OnePreset::cleanValues (const juce::StringArray& values)
{
    juce::StringArray cleaned;
    for (const auto& v : values)
        cleaned.add (cleanValue (v));
    return cleaned;
}

juce::String OnePreset::findBank (const juce::File& presetFile, const juce::File& soundPresetsRoot)
{
    for (const auto* folderName : bankFolders)
    {
        const auto bankFolder = FileNameMatching::childIgnoringCase (soundPresetsRoot, folderName);
        if (!presetFile.isAChildOf (bankFolder))
            continue;

        // Up from the file's folder to the one just below the bank folder; the walk also ends at
        // the root of the file system.
        auto below = presetFile.getParentDirectory();
        if (below == bankFolder)
            return {};
        while (below.getParentDirectory() != bankFolder)
        {
            const auto up = below.getParentDirectory();
            if (up == below)
                return {};
            below = up;
        }
        return below.getFileName();
    }
    return {};
}

juce::StringArray& OnePreset::listForColumn (const juce::String& columnName)
{
    if (columnName == PresetColumns::categories)
        return categories;
    if (columnName == PresetColumns::subCategories)
        return subCategories;
    if (columnName == PresetColumns::genres)
        return genres;
    if (columnName == PresetColumns::userTags)
        return userTags;
    if (columnName == PresetColumns::author)
        return author;
    return bank;
}

const juce::StringArray& OnePreset::listForColumn (const juce::String& columnName) const
{
    return const_cast<OnePreset*> (this)->listForColumn (columnName);
}

void OnePreset::setCategory (const juce::String& category)
{
    setList (categories, "categories", juce::StringArray (cleanValue (category)));
}

void OnePreset::setAuthor (const juce::String& newAuthor)
{
    setList (author, "author", juce::StringArray (cleanValue (newAuthor)));
}

void OnePreset::setSubCategories (const juce::StringArray& values)
{
    setList (subCategories, "subCategories", cleanValues (values));
}

void OnePreset::setGenres (const juce::StringArray& values)
{
    setList (genres, "genres", cleanValues (values));
}

void OnePreset::setUserTags (const juce::StringArray& values)
{
    setList (userTags, "userTags", cleanValues (values));
}

void OnePreset::setList (juce::StringArray& field, const juce::String& attributeName,
                         const juce::StringArray& values)
{
    // A write that failed left the file as it was, so the record keeps what the file holds.
    if (!writeListAttribute (attributeName, values))
        return;
    field = values;
    sendChangeMessage();
}

void OnePreset::setRating (int newRating)
{
    newRating = juce::jlimit (0, maxRating, newRating);
    if (newRating == rating)
        return;
    if (writeAttribute (ratingAttribute, juce::String (newRating)))
        rating = newRating;
}

bool OnePreset::writeListAttribute (const juce::String& attributeName, const juce::StringArray& values)
{
    return writeAttribute (attributeName, values.joinIntoString (";"));
}

bool OnePreset::writeAttribute (const juce::String& attributeName, const juce::String& value)
{
    // The document is read from the file every time: the save flow or another instance may have
    // rewritten it since this record read it, and an older copy held here must never be written
    // over a newer sound. A file that no longer parses is left alone. The document goes through a
    // temporary file, so a failed write leaves the old file whole.
    lastWrite = {};
    lastWrite.file = file;
    auto document = XmlReader::parse (file);
    if (document == nullptr)
        return true;
    document->setAttribute (attributeName, value);
    if (lastWrite = writeDocument (*document, file); !lastWrite)
        return false;
    header = std::move (document);
    return true;
}

void OnePreset::loadFullXml()
{
    if (header != nullptr && header->getChildByName ("pluginParameters") != nullptr)
        return;
    header = XmlReader::parse (file);
}
