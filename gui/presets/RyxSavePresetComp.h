#pragma once

#include "gui/presets/ConfirmOverwriteComponent.h"
#include "gui/presets/PresetTagEditTableComponent.h"

class RyxEditor;

/** The "SAVE A PRESET" panel: the new preset's name, category and tags. The save button settles
    the target file in the user presets folder, asking before an existing file is replaced, and
    tells the listeners, which write the file. The tag choices stay in the panel until that save:
    the loaded preset's file is never touched by them. Message thread. */
class RyxSavePresetComp : public ImageBasedComponent,
                          public juce::Button::Listener,
                          public juce::ChangeListener,
                          public PresetsList::Listener,
                          public juce::ComboBox::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void savePresetConfirmed (RyxSavePresetComp* panel, const juce::File& targetFile) = 0;
    };

    /** editor may be none: the panel then takes no skin of its own and lays out at scale 1. */
    RyxSavePresetComp (RyxEditor* editor, PresetsList* presets, const juce::File& userFolder,
                       const juce::String& presetExtension, const juce::String& userPresetsFolderName);
    ~RyxSavePresetComp() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    juce::String getCategoryText() const { return categoryBox.getText(); }
    PresetTagEditTableComponent& getTagEditTable() { return *tagEditTable; }
    OnePreset* getCurrentPreset() const { return currentPreset.get(); }
    const juce::File& getTargetFile() const { return targetFile; }
    /** The scale the panel lays out at without an editor. */
    void setUiScale (float scale);

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void presetsListSorted (PresetsList*) override {}
    void presetsListChanged (PresetsList*) override;
    void currentPresetChanged (PresetsList*, OnePreset*) override;

    juce::ComboBox categoryBox{"saveAsCategoriesComboBox"};
    StripImageButton saveButton{"SavePresetCompSaveButton"};
    StripImageButton cancelButton{"SavePresetCompCancelButton"};
    StripImageButton clearTagsButton{"savePresetClearTagsButton"};
    juce::TextEditor nameEditor{"SavePresetCompPresetNameTextEditor"};
    juce::Label subCategoryLabel{"saveAsSubCategoryLabel", "SUB CATEGORY"};
    juce::Label genresLabel{"saveAsGenresLabel", "GENRE"};
    juce::Label userTagsLabel{"saveAsUserTagsLabel", "USER TAGS"};
    juce::Label titleLabel{"saveAsSaveAPresetLabel", "SAVE A PRESET"};
    juce::Label nameLabel{"saveAsPresetNameLabel", "PRESET NAME"};
    juce::Label categoryLabel{"saveAsCategoryLabel", "CATEGORY"};
    std::unique_ptr<PresetTagEditTableComponent> tagEditTable;
    ConfirmOverwriteComponent confirmation;

private:
    float currentScale() const;
    void fillCategories();
    void skinConfirmation();
    void callListeners();
    void updateSaveButton();

    juce::Array<Listener*> listeners;
    RyxEditor* editor;
    PresetsList* presetsList;
    juce::File userFolder;
    juce::String presetExtension;
    juce::File userPresetsFolder;
    juce::File targetFile;
    OnePreset::Ptr currentPreset;
    float uiScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSavePresetComp)
};
