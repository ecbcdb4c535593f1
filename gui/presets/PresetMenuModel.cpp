/*
 * Builds nested bank and category submenus of the presets and records which database index each
 * item stands for, so item id k maps to menuItemPresetIndices[k]. Both choose and step end in
 * makeCurrent, which stores the position and makes that preset current; shownName and marked only
 * shape the displayed name.
 */
#include "gui/presets/PresetMenuModel.h"

#include "presets/PresetColumns.h"

void PresetMenuModel::rebuild (PresetsList& database)
{
    const auto banks = database.getColumnValues (PresetColumns::bank);
    const auto categories = database.getColumnValues (PresetColumns::categories);
    const int n = database.getNumPresets();

    menu.clear();
    menuItemPresetIndices.clearQuick();
    // Entry 0 is filled with -1 because item ids start at 1, 0 being the result of a dismissed
    // popup menu.
    menuItemPresetIndices.add (-1);
    int nextId = 1;
    for (const auto& bank : banks)
    {
        juce::PopupMenu bankMenu;
        for (const auto& category : categories)
        {
            juce::PopupMenu categoryMenu;
            // Each bank and category pair scans the whole list, and a preset appears only under
            // its first bank and its first category.
            for (int i = 0; i < n; ++i)
            {
                juce::String name;
                {
                    const juce::ScopedLock lock (database.listLock);
                    const auto preset = database.getPreset (i);
                    if (preset == nullptr || preset->bank[0] != bank || preset->categories[0] != category)
                        continue;
                    name = preset->name;
                }
                categoryMenu.addItem (nextId++, name);
                menuItemPresetIndices.add (i);
            }
            bankMenu.addSubMenu (category, categoryMenu);
        }
        menu.addSubMenu (bank, bankMenu);
    }
}

void PresetMenuModel::step (int delta, PresetsList& database)
{
    if (menuPosition < 1)
    {
        database.stepCurrentPreset (delta);
        return;
    }
    const int last = menuItemPresetIndices.size() - 1;
    // delta gives only the direction. With five items, next from item 5 wraps to 1, and previous
    // from item 1 wraps to 5.
    int p = menuPosition + (delta < 0 ? -1 : 1);
    if (delta < 0)
    {
        if (p == 0)
            p = last;
        else if (p > last)
            p = 1;
    }
    else if (p > last)
    {
        p = 1;
    }
    makeCurrent (p, database);
}

void PresetMenuModel::choose (int result, PresetsList& database)
{
    if (result < 1)
        return;
    makeCurrent (result, database);
}

void PresetMenuModel::makeCurrent (int position, PresetsList& database)
{
    menuPosition = position;
    // A position beyond the items built, which a rebuild that keeps the position can leave, falls
    // back to the database's first preset.
    const int index = juce::isPositiveAndBelow (position, menuItemPresetIndices.size())
                          ? menuItemPresetIndices[position]
                          : 0;
    OnePreset::Ptr preset;
    {
        const juce::ScopedLock lock (database.listLock);
        preset = database.getPreset (index);
    }
    database.setCurrentPreset (preset.get());
}

juce::String PresetMenuModel::shownName (const juce::File& file, bool modified)
{
    return marked (file.getFileNameWithoutExtension(), modified);
}

juce::String PresetMenuModel::marked (const juce::String& text, bool modified)
{
    // For example, "Pad**" unmodified gives "Pad", "Pad" modified gives "Pad*", and "*" gives an
    // empty string either way.
    const auto base = text.removeCharacters ("*");
    if (base.isEmpty())
        return {};
    return modified ? base + "*" : base;
}
