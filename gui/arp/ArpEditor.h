#pragma once

#include "gui/arp/ArpBpmSlider.h"
#include "gui/arp/ArpLookAndFeel.h"
#include "gui/arp/ArpStepMarkers.h"
#include "gui/arp/CopyButton.h"
#include "gui/arp/ModSliderComponent.h"
#include "gui/arp/NoteMatrixComponent.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/PercentageSlider.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class ArpSequencer;
class MatrixTree;
class RyxSynth;

/** The arpeggiator page: the note grid over one bar and one octave block, the velocity and two
    modulation rows, bar, view, copy, paste and clear buttons, the arpeggiator's switches and
    values, its preset list with save and lock, and the routing of its two modulation sources into
    the modulation matrix. Every child is placed by the skin's "Arp/layout.xml" through
    loadSequencerLayout, found by component name. Message thread. */
class ArpEditor : public juce::Component,
                  public juce::ComboBox::Listener,
                  public juce::Button::Listener,
                  public juce::ChangeListener,
                  public juce::Timer,
                  public juce::ValueTree::Listener,
                  public NavigationArrowsComp::Listener,
                  public juce::Slider::Listener
{
public:
    static constexpr int barRadioGroup = 9876;
    static constexpr int viewRadioGroup = 1234;
    static constexpr int timerPeriodMs = 33;
    static constexpr int numBars = 4;
    static constexpr int stepsPerBar = 16;
    static constexpr const char* noTargetText = "----------";

    /** Asks for the file to save a preset into (start folder given) and calls back with it, or
        with no file when cancelled. The default opens the platform's save dialog, asynchronously. */
    using SaveFileChooser =
        std::function<void (const juce::File& folder, std::function<void (const juce::File&)>)>;

    ArpEditor (ArpSequencer* sequencer, MatrixTree* matrix, const juce::File& presetsFolder, RyxSynth* synth);
    ~ArpEditor() override;

    /** Applies the skin's arpeggiator layout ("arpSequencerlayout"); anything else changes nothing. */
    void loadSequencerLayout (const juce::File& layoutFile, bool useDoubleSizeImages, float scale);

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void navigationArrowClicked (NavigationArrowsComp* arrows, bool left) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override;

    void setViewMode (int mode);
    void selectBar (int bar);
    void markCopySource (CopyButton& button);
    void pasteInto (int bar);
    void copyFirstHalfOfBar();
    void clearShownBar();
    /** Pushes a changed sequence length to the grid and the indicator. */
    void refreshSequenceLength();

    void refreshPresetList();
    /** One folder's presets as a menu; appends their paths to arpPresetFiles. */
    juce::PopupMenu listArpPresets (const juce::File& folder);
    void savePreset();
    void bindTargetRows();
    void syncTargetControls();
    void fillTargetMenus();

    int copiedBar = 0;
    juce::Image* currentBackground = nullptr;
    juce::Image modBackgroundImage;
    juce::Image backgroundImage;
    ArpLookAndFeel arpLookAndFeel;
    juce::Colour backgroundColour;
    std::unique_ptr<NoteMatrixComponent> noteMatrixView;
    std::unique_ptr<juce::Viewport> noteMatrix;
    StripImageToggle copyFirstHalf;
    ActiveNoteComponent activeNotes;
    CurrentStepComponent currentStep;
    juce::OwnedArray<CopyButton> copyButtons;
    juce::OwnedArray<PasteButton> pasteButtons;
    int viewMode = 1;
    StripImageToggle octaveButtonPlus1;
    StripImageToggle octaveButton0;
    StripImageToggle octaveButtonMinus1;
    juce::OwnedArray<StripImageToggle> barButtons;
    std::unique_ptr<ParamButton> holdOnButton;
    std::unique_ptr<ParamButton> hostSyncButton;
    std::unique_ptr<ParamButton> retriggerButton;
    StripImageButton clearButton{"clearButton"};
    std::unique_ptr<ArpBpmSlider> bpmSlider;
    std::unique_ptr<NavigationArrowsComp> bpmArrows;
    std::unique_ptr<ParamSlider> gateLength;
    std::unique_ptr<ParamSlider> swingValue;
    std::unique_ptr<ParamSlider> beatValueSelector;
    std::unique_ptr<ParamSlider> sequenceLength;
    int shownSequenceLength = -1;
    std::unique_ptr<ParamComboBox> noteOrder;
    std::unique_ptr<StripImageToggle> saveAsPreset;
    std::unique_ptr<NavigationArrowsComp> presetNavArrows;
    std::unique_ptr<juce::ComboBox> presetList;
    std::unique_ptr<StripImageToggle> arpPresetLockButton;
    std::array<std::unique_ptr<StripImageToggle>, 2> modButtons;
    std::array<std::unique_ptr<ModSliderComponent>, 2> modSliders;
    std::unique_ptr<StripImageToggle> arpVelocityModButton;
    std::unique_ptr<ModSliderComponent> velocitySliders;
    ArpSequencer* const arpSequencer;
    std::unique_ptr<StepArpSequenceLengthIndicator> sequenceLengthIndicator;
    MatrixTree* const modMatrixTree;
    juce::StringArray arpPresetFiles;
    const juce::File arpPresetsFolder;
    juce::String selectedPresetPath;
    std::array<juce::String, 2> arpModSourceNames;
    std::array<std::unique_ptr<NavigationArrowsComp>, 2> arpTargetComboBoxArrows;
    std::array<std::unique_ptr<juce::ComboBox>, 2> arpTargetComboBoxes;
    std::array<std::unique_ptr<PercentageSlider>, 2> arpTargetSendKnobs;
    std::array<juce::ValueTree, 2> boundRows;
    juce::StringArray destinationNames;

    SaveFileChooser chooseSaveFile;

private:
    void buildControls();
    void buildPresetAndRoutingControls();
    int plainSequenceLength() const;
    /** The grid's viewport to the shown bar and octave block. */
    void scrollGridView();
    std::unique_ptr<ParamSlider> makeKnob (PluginParameter* parameter, const juce::String& name);
    std::unique_ptr<ParamSlider> makeNumber (PluginParameter* parameter, const juce::String& name,
                                             bool editable);
    std::unique_ptr<ParamButton> makeSwitch (PluginParameter* parameter, const juce::String& name);

    std::unique_ptr<juce::FileChooser> activeChooser;
    juce::WeakReference<ArpEditor>::Master masterReference;
    friend class juce::WeakReference<ArpEditor>;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpEditor)
};
