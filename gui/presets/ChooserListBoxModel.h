#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints the rows of one preset tag list (a chooser column or a tag-edit column) and tells its
    owner of every selection change. Rows whose value no visible preset carries are dimmed but stay
    selectable. Message thread. */
class ChooserListBoxModel : public juce::ListBoxModel, public juce::ChangeBroadcaster
{
public:
    explicit ChooserListBoxModel (juce::ListBox& owner);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    /** Dims every row from 1 on whose text is not among the available values. */
    void setAvailableValues (const juce::StringArray& available);

    /** Lays the list out over its column at the UI scale: rows 22 high, the scroll bar 8 thick. */
    void layOut (juce::Component& column);
    /** After a selection change: row 0 ("All" or "None") goes when a value is chosen, and comes
        back alone, without telling the model, when nothing is left. */
    void applyFirstRowRule();

    /** The UI scale of the list's look-and-feel when it is ours, else 1. */
    static float scaleOf (juce::Component& c);

    juce::ListBox* listBox;
    int rowWidth = 1;
    int lastRowSelected = 0;
    juce::StringArray values;
    juce::Array<int> dimmedRows;
    int scrollBarThickness = 8;

    // The look-and-feel colours the skin sets for the browser's rows.
    static constexpr int selectedRowColourId = 0x08882236;
    static constexpr int selectedRowTextColourId = 0x08882237;
    static constexpr int rowTextColourId = 0x08882238;
    static constexpr int dimmedAlpha = 128;
};
