#pragma once

#include "gui/presets/ChooserListBoxModel.h"

/** One chooser column of the preset browser: "All" over the sorted values of one tag column.
    Selecting values deselects "All"; clicking "All" or deselecting the last value selects "All"
    alone. Broadcasts a change after every selection change. Message thread. */
class OneChooserList : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    OneChooserList (const juce::StringArray& values, const juce::String& columnName);
    ~OneChooserList() override;

    /** Refills the rows (sorted, with case; "All" first). The chosen values stay chosen where the
        new rows still hold them, and the dimming follows the values rather than row numbers. */
    void setValues (const juce::StringArray& values);
    /** Chooses the rows of these texts (case ignored); waits for values when the list has none. */
    void setSelectedValues (const juce::StringArray& values);
    /** The chosen texts in row order; empty when "All" is chosen. */
    juce::StringArray getSelectedValues() const;
    /** Chooses "All" alone, telling the model. */
    void selectAll();
    /** Dims the rows whose value no longer passes the other columns' choices. */
    void setAvailableValues (const juce::StringArray& available);

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const juce::String columnName;
    juce::ListBox listBox;
    ChooserListBoxModel model{listBox};
    juce::StringArray pendingSelection;

    static constexpr const char* allRow = "All";

private:
    bool hasAvailableValues = false;
    juce::StringArray availableValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneChooserList)
};
