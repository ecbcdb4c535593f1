#pragma once

#include "gui/presets/OnePresetTagEditColumn.h"
#include "presets/PresetsList.h"

/** A row of tag-edit columns showing the current preset's tags. In the browser every choice is
    written at once into the current preset's file; in the save panel the choices stay here, to be
    read by the save and written only into the saved file. Message thread. */
class PresetTagEditTableComponent : public juce::Component,
                                    public PresetsList::Listener,
                                    public juce::ChangeListener
{
public:
    enum class Choices
    {
        writtenIntoPreset,
        keptInMemory
    };

    PresetTagEditTableComponent (const juce::StringArray& fixedColumnNames,
                                 const juce::StringArray& extraColumnNames, int columnWidth, int columnGap,
                                 Choices choices = Choices::writtenIntoPreset);
    ~PresetTagEditTableComponent() override;

    void setPresetsList (PresetsList* database);
    /** Shows the extra column of that name in the last place; an unknown name changes nothing. */
    void setLastColumn (const juce::String& columnName);
    /** The first column of that name; none when there is none. */
    OnePresetTagEditColumn* findColumn (const juce::String& columnName) const;

    void resized() override;
    void presetsListChanged (PresetsList*) override;
    void presetsListSorted (PresetsList*) override {}
    void currentPresetChanged (PresetsList*, OnePreset*) override;
    void columnValuesChanged (PresetsList*, const juce::String& columnName) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::OwnedArray<OnePresetTagEditColumn> columns;
    juce::Array<OnePresetTagEditColumn*> visibleColumns;
    const juce::StringArray fixedColumnNames, extraColumnNames;
    PresetsList* presetsList = nullptr;
    /** Held, so that a record a rescan dropped stays valid while it is shown. */
    OnePreset::Ptr currentPreset;
    const int columnWidth, columnGap;
    const Choices choices;

private:
    void showCurrentPreset();
    void writeColumn (OnePresetTagEditColumn& column);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetTagEditTableComponent)
};
