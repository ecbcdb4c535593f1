#include "arp/ArpPresetFiles.h"

#include "arp/ArpSequencer.h"
#include "core/XmlReader.h"

#include <filesystem>
#include <set>

namespace
{
/** The folder's real path with every link resolved, so that a folder reached again through a
    link is recognised. */
std::string realPathOf (const juce::File& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : real.string();
}

std::vector<ArpPresetFiles::Entry> listFolder (const juce::File& folder, int depth,
                                               std::set<std::string>& visited)
{
    std::vector<ArpPresetFiles::Entry> entries;
    if (!visited.insert (realPathOf (folder)).second)
        return entries;

    auto children = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
    });

    for (const auto& child : children)
    {
        ArpPresetFiles::Entry entry;
        entry.file = child;
        if (child.isDirectory())
        {
            if (visited.count (realPathOf (child)) != 0 || depth == ArpPresetFiles::maxFolderDepth)
                continue;
            entry.isFolder = true;
            entry.name = child.getFileNameWithoutExtension();
            entry.children = listFolder (child, depth + 1, visited);
        }
        else if (child.existsAsFile() && child.getFileExtension().equalsIgnoreCase (".xml"))
        {
            entry.name = child.getFileNameWithoutExtension().toUpperCase();
        }
        else
        {
            continue;
        }
        entries.push_back (std::move (entry));
    }
    return entries;
}
} // namespace

std::vector<ArpPresetFiles::Entry> ArpPresetFiles::list (const juce::File& folder)
{
    std::set<std::string> visited;
    return listFolder (folder, 0, visited);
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
