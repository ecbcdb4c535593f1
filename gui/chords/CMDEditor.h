#pragma once

#include "chords/CMDProcessor.h"
#include "gui/chords/InputMidiKeyBoardComponent.h"
#include "gui/chords/MappingMidiKeyBoardComponent.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/ParamTab.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The chord-memory page: the chord of the current input note on the chord keyboard (clicked,
    or learnt from the MIDI input), the input note or root on the input keyboard, learn, multi
    mode, preset lock, transposition of chords and input notes, the strum, and the chord-preset
    list with save. It holds no chord data: it shows the device after its change messages and
    edits it through its operations. Placed by the skin's chord layout. Message thread. */
class CMDEditor : public juce::Component,
                  public juce::ComboBox::Listener,
                  public juce::Button::Listener,
                  public juce::ChangeListener,
                  public CMDProcessor::Listener
{
public:
    static constexpr int strumRadioGroup = 121;
    static constexpr int lowestKey = 21, highestKey = 108;

    /** Asks for the file to save a preset into and calls back with it, or with no file. */
    using SaveFileChooser =
        std::function<void (const juce::File& folder, std::function<void (const juce::File&)> done)>;

    CMDEditor (CMDProcessor* processor, const juce::File& presetsFolder, const juce::File& skinFolder);
    ~CMDEditor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void cmdPresetChanged (const juce::String& presetFile) override;

    void loadPreset (int index);
    void refreshPresetList();
    juce::PopupMenu buildPresetMenu (const juce::File& folder);

    CMDProcessor* const processor;
    const juce::File presetsFolder;
    const juce::File skinFolder;
    juce::StringArray presetPaths;
    juce::ImageComponent background{"background"};
    std::unique_ptr<ParamButton> multiModeButton;
    StripImageToggle learnButton;
    StripImageButton resetButton{"cmdResetButton"};
    StripImageButton saveButton{"cmdSaveButton"};
    StripImageButton previousInputButton{"cmdLeftArrowButton"};
    StripImageButton nextInputButton{"cmdRightArrowButton"};
    StripImageToggle presetLockButton;
    StripImageButton transposeNoteUpButton{"transposeNoteUpButton"};
    StripImageButton transposeNoteDownButton{"transposeNoteDownButton"};
    StripImageButton transposeChordUpButton{"transposeChordUpButton"};
    StripImageButton transposeChordDownButton{"transposeChordDownButton"};
    juce::ComboBox presetsComboBox{"presetsComboBox"};
    std::unique_ptr<NavigationArrowsComp> presetArrows;
    juce::Label chordNameLabel;
    std::unique_ptr<MappingMidiKeyBoardComponent> mappingKeyboard;
    std::unique_ptr<InputMidiKeyBoardComponent> rootKeyboard;
    bool shiftDown = false;
    juce::OwnedArray<juce::Button> strumDirectionButtons;
    std::unique_ptr<ParamTab> strumDirectionTabs;
    std::unique_ptr<ParamButton> strumOnButton;
    std::unique_ptr<ParamSlider> inputVelocitySlider;
    std::unique_ptr<ParamSlider> modWheelVelocitySlider;

    SaveFileChooser chooseSaveFile;
    /** Called after every rebuild of the preset list (the front panel copies the menu). */
    std::function<void()> onPresetListChanged;

private:
    /** The current input note in multi mode, the root in single mode. */
    int shownNote() const;
    std::unique_ptr<ParamSlider> makeKnob (PluginParameter* parameter, const juce::String& name);

    std::unique_ptr<juce::FileChooser> activeChooser;
    JUCE_DECLARE_WEAK_REFERENCEABLE (CMDEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMDEditor)
};
