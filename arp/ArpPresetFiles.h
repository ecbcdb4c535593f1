#pragma once

#include "core/UserFileWriter.h"

#include <juce_core/juce_core.h>

#include <vector>

class ArpSequencer;

/** The arpeggiator's own preset files: XML documents with the root "DIZi2Ziz" holding what
    ArpSequencer::writeState writes, anywhere below "Arp Presets". Lists the folder for the
    editor's preset menu, loads a file into a sequencer and saves one. Message thread. */
class ArpPresetFiles
{
public:
    static constexpr const char* rootTag = "DIZi2Ziz";
    /** The folder of the presets, below the presets root. */
    static constexpr const char* folderName = "Arp Presets";
    /** Sub-folders deeper than this are not listed. */
    static constexpr int maxFolderDepth = 8;
    /** Entries (presets and sub-folders) listed of one folder: far above any real library, and
        few enough that its menu opens at once. */
    static constexpr int maxEntriesPerFolder = 1000;

    /** One item of the listing: a preset file, or a folder with its own items. */
    struct Entry
    {
        juce::String name;
        juce::File file;
        bool isFolder = false;
        std::vector<Entry> children;
    };

    /** The folder's presets (".xml" in any letter case, shown as the upper-case name without
        extension) and sub-folders (as sub-lists, even when empty), each level sorted by path in
        natural order ignoring case and holding its first maxEntriesPerFolder entries. One walk
        of the folder: a folder reached twice (through links) is listed once, by the way met
        first, and only plain files are presets. */
    static std::vector<Entry> list (const juce::File& folder);

    /** Points the sequencer's presetFile at the file and, when it is a preset, reads it even while
        the sequencer is locked; always signals its stateBroadcaster. True when it was read. */
    static bool load (ArpSequencer& arp, const juce::File& file);

    /** Writes the sequencer's state as a preset (through a temporary file); says why when the
        file could not be written. The sequencer's presetFile stays as it is. */
    static UserFileWriter::Result save (const ArpSequencer& arp, const juce::File& file);

private:
    ArpPresetFiles() = delete;
};
