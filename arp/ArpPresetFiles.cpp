#include "arp/ArpPresetFiles.h"

#include "arp/ArpSequencer.h"
#include "core/FolderWalk.h"
#include "core/XmlReader.h"

std::vector<ArpPresetFiles::Entry> ArpPresetFiles::list (const juce::File& folder)
{
    // One walk of the whole tree; each item joins the folder it sits in, and the folders are
    // put together from the deepest up once the walk is over.
    struct Item
    {
        Entry entry;
        juce::String sortKey;
        std::vector<int> children;
    };
    std::vector<Item> items;
    std::vector<int> top;
    constexpr int unlisted = -2;
    std::vector<int> itemOfFolder; // each folder's item, by the walk's numbers

    FolderWalk::walk (folder, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& found) {
        const int parent = found.parent < 0 ? -1 : itemOfFolder[(size_t) found.parent];
        const bool listedParent = parent != unlisted;
        if (found.isFolder)
            itemOfFolder.push_back (listedParent && found.depth < maxFolderDepth ? (int) items.size()
                                                                                 : unlisted);
        if (!listedParent)
            return true; // inside a folder too deep to be listed

        Entry entry;
        entry.file = found.file;
        if (found.isFolder)
        {
            if (found.depth >= maxFolderDepth)
                return true;
            entry.isFolder = true;
            entry.name = found.file.getFileNameWithoutExtension();
        }
        else if (found.file.getFileExtension().equalsIgnoreCase (".xml"))
        {
            entry.name = found.file.getFileNameWithoutExtension().toUpperCase();
        }
        else
        {
            return true;
        }

        (parent < 0 ? top : items[(size_t) parent].children).push_back ((int) items.size());
        // The entries of one folder share its path: compared from the separator before their
        // names they sort as their full paths do, naturally, ignoring case.
        items.push_back ({std::move (entry), "/" + found.file.getFileName(), {}});
        return true;
    });

    const auto listed = [&items] (std::vector<int>& indices) {
        FolderWalk::keepFirstInNaturalOrder (
            indices, (size_t) maxEntriesPerFolder,
            [&items] (int i) -> const juce::String& { return items[(size_t) i].sortKey; });
        std::vector<Entry> entries;
        entries.reserve (indices.size());
        for (const int i : indices)
            entries.push_back (std::move (items[(size_t) i].entry));
        return entries;
    };
    // A folder comes before everything inside it: from the last item back, each folder's
    // entries are complete when it is reached.
    for (auto i = items.size(); i-- > 0;)
        if (items[i].entry.isFolder)
            items[i].entry.children = listed (items[i].children);
    return listed (top);
}

bool ArpPresetFiles::load (ArpSequencer& arp, const juce::File& file)
{
    arp.presetFile = file;
    bool read = false;
    if (const auto root = XmlReader::parse (file); root != nullptr && root->getTagName() == rootTag)
    {
        arp.readState (*root, true);
        read = true;
    }
    arp.stateBroadcaster.sendChangeMessage();
    return read;
}

UserFileWriter::Result ArpPresetFiles::save (const ArpSequencer& arp, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    arp.writeState (root);
    return UserFileWriter::writeXml (file, root); // the default text form: UTF-8 header, 60 columns, CR LF
}
