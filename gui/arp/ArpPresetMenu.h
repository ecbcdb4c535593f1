#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A folder's preset files as a menu, as the arpeggiator and chord pages list them: natural order,
    sub-folders as sub-menus, links followed once, bounded depth. Item ids count from 1 in the
    order the paths are appended. Message thread. */
namespace ArpPresetMenu
{
/** The menu of the folder's presets; appends each item's full path to paths (item id =
    index in paths + 1, so paths should start empty). */
juce::PopupMenu build (const juce::File& folder, juce::StringArray& paths);
} // namespace ArpPresetMenu
