#pragma once

#include "gui/presets/ChooserListBoxModel.h"

/** One column of the tag-edit table: "None" over every value of one tag column, the current
    preset's values chosen. Choosing a value deselects "None"; clicking "None" or deselecting the
    last value chooses "None" alone. Broadcasts a change after every choice. Message thread. */
class OnePresetTagEditColumn : public juce::Component,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster
{
public:
    explicit OnePresetTagEditColumn (const juce::String& columnName);
    ~OnePresetTagEditColumn() override;

    /** The rows become "None" and the values in their order; the chosen values stay chosen. */
    void setValues (const juce::StringArray& values);
    /** Empty when "None" is chosen or there are no values; else the chosen texts in row order. */
    juce::StringArray getSelectedValues() const;
    /** Chooses the rows of these values (exact); "None" when the list is empty or one is not
        listed. Tells nobody. */
    void showValues (const juce::StringArray& values);

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const juce::String columnName;
    juce::ListBox listBox;
    ChooserListBoxModel model{listBox};

    static constexpr const char* noneRow = "None";

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePresetTagEditColumn)
};
