#pragma once

#include "gui/MacroNameFollower.h"
#include "gui/MessageThreadCall.h"
#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageToggle.h"
#include "plugin/RyxAudioProcessor.h"

#include <map>
#include <memory>

class RyxEditor;

/** The settings page: the skin (setting "theme") and this instance's preset skin, the editor's
    default size, the same-note optimisation and high-resolution wavetables; the key-track centre
    and the two drifts; and for each macro its name and its MIDI controller (learnt or chosen).

    It keeps nothing of its own: it writes the per-user settings, the processor's skin state, the
    macro names and MIDI learn, and follows every change of them, made here, in another instance
    or by a preset. Changes that arrive on another thread reach the controls on the message
    thread. The skin places every control by name. Message thread. */
class RyxSettingsComponent : public ImageBasedComponent,
                             public juce::Button::Listener,
                             public juce::TextEditor::Listener,
                             public juce::ComboBox::Listener,
                             public MacroManager::Listener,
                             public juce::ChangeListener,
                             public RyxAudioProcessor::SkinListener
{
public:
    static constexpr int numMacros = RyxAudioProcessor::numMacros;
    static constexpr int removeCcItemId = 1000;
    static constexpr int numControllers = 128;

    explicit RyxSettingsComponent (RyxEditor& editor);
    ~RyxSettingsComponent() override;

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void macroNameChanged (MacroManager* manager, int macroIndex, const juce::String& name) override;
    void skinChanged (const juce::String&, bool) override { skinListsLater.run(); }
    void layoutChanged (const juce::String&) override { skinListsLater.run(); }
    void themeChanged (const juce::String&) override { skinListsLater.run(); }
    void loadPresetsSkinsChanged (bool) override { skinListsLater.run(); }

    void paintOverChildren (juce::Graphics& g) override;
    void visibilityChanged() override;
    void resized() override;
    void colourChanged() override;

    /** Rebuilds both skin choosers from the skins folder, selects the theme and the layout, and
        recomputes the veils. */
    void updateSkinLists();

    /** Greys the sizes at which the editor's window would not fit its screen. */
    void greyUnfitSizes();
    /** Shows the size the editor has, which is the size chosen unless the window would not fit
        its screen at that size, and greys the sizes that would not fit. It writes nothing: the
        size chosen stays stored for a screen that fits it. */
    void showUiScale();
    /** Fills the size chooser with the sizes offered and the window's percentage (0: none) when
        it is none of them, smallest first. Each item's ID is its percentage. */
    void listSizes (int windowPercent);

    /** The parameter ID of macro index (0-based). */
    static juce::String macroParameterId (int index) { return "macro" + juce::String (index + 1); }
    /** "2 - Breath", "3 - (controller)". */
    juce::String controllerItemText (int controller) const;

    RyxEditor& editor;
    RyxAudioProcessor& processor;
    SafePropertiesFile& settingsFile;

    StripImageToggle settingsCloseButton, sameNoteOptimButton, hdOnButton, loadPresetsSkinsButton;
    juce::StringArray skinNames;
    juce::ComboBox layoutsComboBox, presetLayoutComboBox;
    bool themeVeil = false, presetVeil = false;
    StripImageButton clearPresetSkinButton{"clearPresetSkinButton"};
    const juce::Array<int> sizeList{75, 80, 85, 100, 125, 150, 200, 250, 300, 350, 400};
    juce::ComboBox sizeOptionComboBox;
    std::unique_ptr<ParamSlider> keyTrackCenterSlider, envDriftSlider, pitchDriftSlider;
    juce::OwnedArray<juce::TextEditor> macroNameEditors;
    juce::OwnedArray<StripImageToggle> learnButtons;
    juce::OwnedArray<juce::ComboBox> controllerComboBoxes;
    std::map<int, juce::String> controllerNames;

private:
    std::unique_ptr<ParamSlider> makeSlider (PluginParameter* parameter, const juce::String& name);
    void addMacroControls (int index);
    void followSettings();
    void followMidiLearn();
    void setEmptyText (juce::TextEditor& nameEditor, int index, juce::Colour colour);

    juce::StringArray controllerItems;
    MessageThreadCall skinListsLater{[this] { updateSkinLists(); }};
    MacroNameFollower names{[this] (int index, const juce::String& name) {
        if (auto* nameEditor = macroNameEditors[index])
            nameEditor->setText (name, false);
    }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSettingsComponent)
};
