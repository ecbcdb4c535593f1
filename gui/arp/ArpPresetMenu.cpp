/*
 * Turns a folder's preset listing into a popup menu, with folders as sub-menus. Each file gets an
 * item id one above its index in paths.
 */
#include "gui/arp/ArpPresetMenu.h"

#include "arp/ArpPresetFiles.h"

namespace
{
void addEntries (juce::PopupMenu& menu, const std::vector<ArpPresetFiles::Entry>& entries,
                 juce::StringArray& paths)
{
    for (const auto& entry : entries)
    {
        if (entry.isFolder)
        {
            juce::PopupMenu sub;
            addEntries (sub, entry.children, paths);
            menu.addSubMenu (entry.name, sub, true);
        }
        else
        {
            // The id is taken before the add, so the first file gets id 1 and paths[id - 1] holds
            // its full path.
            menu.addItem (paths.size() + 1, entry.name, true, false);
            paths.add (entry.file.getFullPathName());
        }
    }
}
} // namespace

juce::PopupMenu ArpPresetMenu::build (const juce::File& folder, juce::StringArray& paths)
{
    juce::PopupMenu menu;
    addEntries (menu, ArpPresetFiles::list (folder), paths);
    return menu;
}
