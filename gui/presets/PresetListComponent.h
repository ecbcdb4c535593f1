#pragma once

#include "presets/PresetsList.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset browser's table of the visible presets: name, first category and a five-star
    rating. Selecting a row makes its preset current; a double click also hides the browser; a
    header click sorts the database's visible list. The sort lives in a "presetListState" tree that
    the editor state keeps. Message thread. */
class PresetListComponent : public juce::Component,
                            public PresetsList::Listener,
                            public juce::TableHeaderComponent::Listener
{
public:
    enum ColumnIds
    {
        ratingColumn = 1,
        presetColumn = 2,
        categoryColumn = 3
    };

    class TableModel : public juce::TableListBoxModel
    {
    public:
        TableModel (PresetListComponent& owner, PresetsList& database);

        int getNumRows() override;
        void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
        void paintCell (juce::Graphics&, int row, int columnId, int width, int height,
                        bool selected) override;
        juce::Component* refreshComponentForCell (int row, int columnId, bool selected,
                                                  juce::Component* existing) override;
        void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
        void sortOrderChanged (int newSortColumnId, bool isForwards) override;
        void selectedRowsChanged (int lastRowSelected) override;
        void deleteKeyPressed (int) override {}

        PresetListComponent* owner;
        PresetsList* database;
    };

    explicit PresetListComponent (PresetsList& database);
    ~PresetListComponent() override;

    void refresh();
    void selectCurrentPresetRow();
    /** Takes the sort of a saved "presetListState" (or the tree holding one); ids below 1 change
        nothing. */
    void restoreState (juce::ValueTree state);
    /** Gives a row's visible preset a rating (0 to 5), which rewrites its file when it changed.
        Returns the rating the preset holds afterwards (its old one when the file could not be
        written), or the given one when the row has no preset. */
    int rateRow (int row, int rating);

    void presetsListChanged (PresetsList*) override;
    void presetsListSorted (PresetsList*) override;
    void currentPresetChanged (PresetsList*, OnePreset*) override;
    void tableSortOrderChanged (juce::TableHeaderComponent*) override;
    void tableColumnsChanged (juce::TableHeaderComponent*) override {}
    void tableColumnsResized (juce::TableHeaderComponent*) override {}
    void visibilityChanged() override;
    void resized() override;

    /** The database's sort key for a header column id; 0 for others. */
    static int sortKeyOfColumn (int columnId);

    PresetsList* database;
    juce::TableListBox table;
    std::unique_ptr<TableModel> model;
    int scrollBarThickness = 10;
    juce::ValueTree state;

private:
    void storeSortState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListComponent)
};
