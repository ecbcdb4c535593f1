#pragma once

#include "presets/PresetsList.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset bar's preset menu (bank, then category, then the presets in the database's order)
    and the position that previous and next walk: the menu's items while a menu item was chosen,
    the database's visible list otherwise. Message thread. */
class PresetMenuModel
{
public:
    /** Builds the menu from the database's banks, categories and presets; keeps the position. */
    void rebuild (PresetsList& database);
    /** Previous (-1) or next (+1), with wrap-around; makes the preset current in the database. */
    void step (int delta, PresetsList& database);
    /** A menu result: below 1 (dismissed) does nothing; else that item becomes the position and
        its preset current. */
    void choose (int result, PresetsList& database);

    /** The name shown for a loaded file: its name without extension, "*" after it while the sound
        differs from the file (never after an empty name). */
    static juce::String shownName (const juce::File& file, bool modified);
    /** The shown text re-marked: every "*" taken off, one put back while modified. */
    static juce::String marked (const juce::String& text, bool modified);

    juce::PopupMenu menu;
    /** Entry k is the position in the database's list of all presets of item id k; entry 0 is -1. */
    juce::Array<int> menuItemPresetIndices{-1};
    /** The item last chosen or stepped to; 0: none, and stepping walks the visible list. */
    int menuPosition = 0;

    static constexpr int itemHeight = 15;

private:
    void makeCurrent (int position, PresetsList& database);
};
