#pragma once

#include "gui/presets/OneChooserList.h"
#include "presets/PresetsList.h"

/** The preset browser's row of four chooser columns: the categories always first, then three of
    banks, user tags, genres, sub-categories and authors. The chosen values become the database
    filter's selections; which column sits where and what is chosen lives in a "chooserState"
    tree that the editor state keeps. Broadcasts a change after every choice and restore; as a
    change listener of the database it dims the values no longer offered. Message thread. */
class PresetChooserTableComponent : public juce::Component,
                                    public juce::ChangeListener,
                                    public juce::ChangeBroadcaster,
                                    public PresetsList::Listener
{
public:
    /** Column type codes of the switchable slots; any other code leaves a slot empty. */
    enum ColumnType
    {
        bankType = 0,
        userTagsType,
        genresType,
        subCategoriesType,
        authorType
    };
    static constexpr int numSlots = 4;

    explicit PresetChooserTableComponent (PresetsList&);
    ~PresetChooserTableComponent() override;

    /** Takes the chooser state (or its "chooserState" child; the default when there is none),
        refers to it and applies it. */
    void setState (juce::ValueTree state);
    /** Applies stateTree to the slots and the chosen rows. */
    void restoreFromState();
    /** Puts the list of a type code into slot 1 to 3; the list leaving the slot goes back to "All". */
    void setSlotColumn (int slot, int typeCode);
    /** The type code the browser gives a slot's selector: child slot's "type" (0 when missing). */
    int getSlotType (int slot) const;
    /** Gives slot 1 to 3 a new column, swapping it with the slot that showed it, and applies it. */
    void chooseSlotColumn (int slot, int typeCode);

    static juce::ValueTree createDefaultState();

    OneChooserList* getSlot (int slot) const;
    OneChooserList* getList (const juce::String& columnName) const;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void presetsListChanged (PresetsList*) override;
    void presetsListSorted (PresetsList*) override {}
    void currentPresetChanged (PresetsList*, OnePreset*) override {}
    void columnValuesChanged (PresetsList*, const juce::String& columnName) override;

    juce::ValueTree stateTree;

private:
    OneChooserList* listOfType (int typeCode) const;
    void listSelectionChanged (OneChooserList& list);
    std::array<OneChooserList*, 6> allLists() const;

    std::array<OneChooserList*, numSlots> slots{};
    std::unique_ptr<OneChooserList> categoriesList, subCategoriesList, genresList, userTagsList, bankList,
        authorList;
    PresetsList* presetsList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChooserTableComponent)
};
