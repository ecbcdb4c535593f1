#include "arp/ArpPresetFiles.h"

#include "arp/ArpSequencer.h"
#include "core/FolderWalk.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <unordered_map>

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
    std::unordered_map<juce::String, int> indexOfFolder{{folder.getFullPathName(), -1}};
    juce::String lastParentPath;
    int lastParent = -1;

    FolderWalk::walk (folder, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& found) {
        const auto& path = found.file.getFullPathName();
        const int slash = path.lastIndexOfChar ('/');
        // A folder's entries come together: its index is looked up once for all of them.
        if (slash != lastParentPath.length() || !path.startsWith (lastParentPath))
        {
            const auto known =
                indexOfFolder.find (slash == 0 ? juce::String ("/") : path.substring (0, slash));
            if (known == indexOfFolder.end())
                return true; // inside a folder too deep to be listed
            lastParentPath = known->first;
            lastParent = known->second;
        }

        Entry entry;
        entry.file = found.file;
        if (found.isFolder)
        {
            if (found.depth >= maxFolderDepth)
                return true;
            entry.isFolder = true;
            entry.name = found.file.getFileNameWithoutExtension();
            indexOfFolder.emplace (path, (int) items.size());
        }
        else if (found.file.getFileExtension().equalsIgnoreCase (".xml"))
        {
            entry.name = found.file.getFileNameWithoutExtension().toUpperCase();
        }
        else
        {
            return true;
        }

        (lastParent < 0 ? top : items[(size_t) lastParent].children).push_back ((int) items.size());
        // The entries of one folder share its path: compared from the separator before their
        // names they sort as their full paths do, naturally, ignoring case.
        items.push_back ({std::move (entry), path.substring (slash), {}});
        return true;
    });

    // A folder's first entries up to the bound are picked before they are sorted, rather than
    // sorting a huge folder whole. Names equal but for letter case keep one order, by their case.
    const auto before = [&items] (int a, int b) {
        const auto& x = items[(size_t) a].sortKey;
        const auto& y = items[(size_t) b].sortKey;
        const int natural = x.compareNatural (y, false);
        return natural != 0 ? natural < 0 : x.compare (y) < 0;
    };
    const auto listed = [&items, &before] (std::vector<int>& indices) {
        if (indices.size() > (size_t) maxEntriesPerFolder)
        {
            std::nth_element (indices.begin(), indices.begin() + maxEntriesPerFolder, indices.end(), before);
            indices.resize ((size_t) maxEntriesPerFolder);
        }
        std::sort (indices.begin(), indices.end(), before);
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

bool ArpPresetFiles::save (const ArpSequencer& arp, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    arp.writeState (root);
    return root.writeTo (file); // the default text form: UTF-8 header, 60 columns, CR LF
}
