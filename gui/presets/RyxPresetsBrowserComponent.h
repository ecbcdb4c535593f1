#pragma once

#include "gui/RyxMacrosComponent.h"
#include "gui/presets/ConfirmRemoveUserTag.h"
#include "gui/presets/PendingTagRemoval.h"
#include "gui/presets/PresetChooserTableComponent.h"
#include "gui/presets/PresetListComponent.h"
#include "gui/presets/PresetTagEditTableComponent.h"
#include "gui/presets/RyxAddUserTagComp.h"

class RyxEditor;

/** The preset browser laid over the editor: the preset table, narrowed by four chooser columns and
    a search text, or beside it the current preset's tags to edit; user tags and authors added and
    removed; a rescan; the four macro knobs. The skin places every named child. Broadcasts a change
    whenever its view state (chooser columns, sort) may have changed. Message thread. */
class RyxPresetsBrowserComponent : public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener,
                                   public juce::ChangeListener,
                                   public juce::ChangeBroadcaster,
                                   public juce::TextEditor::Listener,
                                   public PresetsList::Listener
{
public:
    RyxPresetsBrowserComponent (PresetsList* presetsList, RyxEditor* editor);
    ~RyxPresetsBrowserComponent() override;

    /** The tag-edit view (true) or the chooser view. */
    void setTagEditMode (bool editing);
    bool isTagEditMode() const { return tagEditor->isVisible(); }
    /** "UserTags" or "Author", as the last tag-edit column's selector says. */
    juce::String lastTagColumnName() const;

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void presetsListChanged (PresetsList*) override;
    void presetsListSorted (PresetsList*) override;
    void currentPresetChanged (PresetsList*, OnePreset*) override {}

    /** The remove menu's answer; ignored once the browser is gone. */
    static void removeUserTagMenuItemChosen (int result, RyxPresetsBrowserComponent* browser);

    /** The tag column of a selector item index (0 "Bank" .. 4 "Author"), and back (-1: none). */
    static juce::String columnOfType (int type);
    static int typeOfColumn (const juce::String& columnName);

    juce::TextButton presetsBrowserCloseButton;
    juce::ImageComponent presetsBackground{"presetsBackground"};
    StripImageButton userTagPlusButton{"userTagPlusButton"};
    StripImageButton userTagMinusButton{"userTagMinusButton"};
    RyxAddUserTagComp addUserTagComp;
    ConfirmRemoveUserTag removeUserTagComp;
    PendingTagRemoval tagToRemove;
    std::unique_ptr<PresetListComponent> presetListComponent;
    std::unique_ptr<PresetChooserTableComponent> presetChooser;
    std::unique_ptr<PresetTagEditTableComponent> tagEditor;
    juce::OwnedArray<juce::ComboBox> selectableColumnComboBoxes;
    std::unique_ptr<juce::Label> categoryListLabel, subCategoryListLabel, genreListLabel;
    juce::ComboBox editLastColCombobox{"editLastColCombobox"};
    juce::OwnedArray<juce::ImageComponent> comboboxBackgrounds;
    StripImageButton editOpenButton{"editOpenButton"};
    StripImageButton editCloseButton{"editCloseButton"};
    StripImageButton refreshButton{"refreshButton"};
    juce::StringArray selectableColumnNames;
    juce::TextEditor searchTextEditor{"searchTextEditor"};
    RyxMacrosComponent macrosComponent;
    PresetsList* const presetsList;

    /** Design sizes of the tag-edit columns, before the UI scale. */
    static constexpr int tagColumnWidth = 152, tagColumnGap = 15;

private:
    std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxPresetsBrowserComponent)
};
