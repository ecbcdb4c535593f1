#pragma once

#include "core/UserFileWriter.h"
#include "gui/panels/GEnvFunctionComp.h"
#include "gui/panels/ModulationComboboxAttachement.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageButton.h"
#include "gui/widgets/StripImageSlider.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;
class RyxAudioProcessor;
struct GEnvParameters;

/** The large editor of one graphical envelope: a big curve, the envelope's parameters, both grid
    sizes, snap and step drawing, Clear, and its presets (".GnvPr" files in "G-ENV Presets" and its
    sub-folders): a menu that loads one into the envelope and Save as, which writes the curve
    there. Grid sizes, snap and step are shared with the compact panel through the envelope and
    are not part of the sound. Message thread. */
class OneGEnvBigComponent : public juce::Component,
                            public juce::ComponentMovementWatcher,
                            public juce::Timer,
                            public juce::Slider::Listener,
                            public juce::ComboBox::Listener,
                            public juce::ChangeListener,
                            public juce::Button::Listener
{
public:
    OneGEnvBigComponent (const juce::String& name, RyxAudioProcessor* processor, int index);
    ~OneGEnvBigComponent() override;

    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    /** Lists the folder's preset files and, as sub-menus, its sub-folders that hold some at any
        depth, in natural order of their paths; ids follow the order files join presetFiles. The
        folder is walked once (each real folder once, within the walk's bounds); a menu holds the
        first maxItemsPerMenu entries of its folder. */
    void buildPresetsMenu (juce::PopupMenu& menu, const juce::File& folder);
    /** Entries (presets and sub-menus) one menu shows: far above any real library, and few
        enough that the menu opens at once. */
    static constexpr int maxItemsPerMenu = 1000;
    /** Lists the presets folder again into the presets box. */
    void rebuildPresetsMenu();
    /** Opens "Save as..." in the presets folder (made when missing). */
    void saveAs();
    /** Writes the curve to file (".GnvPr" added when missing), then lists the presets again;
        says why when it could not be written, and then changes nothing. */
    UserFileWriter::Result savePreset (juce::File file);

    RyxGEnv& getGEnv() const { return *functionView->getGEnv(); }

    std::unique_ptr<juce::FileChooser> fileChooser;
    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    MatrixTree* const modMatrix;
    const juce::File presetsFolder;
    juce::StringArray presetFiles;
    juce::String currentPresetFile;
    const juce::String presetWildcard{"*.GnvPr"};
    std::unique_ptr<GEnvFunctionComp> functionView;
    GEnvParameters& parameters;
    std::unique_ptr<ParamSlider> amountKnob, rateKnob, syncedRateKnob, phaseKnob;
    std::unique_ptr<ParamButton> loopButton, retrigButton, syncButton;
    StripImageSlider gridSizeHKnob{juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox};
    StripImageSlider gridSizeVKnob{juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox};
    StripImageToggle snapButton, stepButton;
    StripImageButton clearButton{"genvEditorClearButton"};
    StripImageButton gridSizeHIncButton{"genvGridHIncButton"}, gridSizeHDecButton{"genvGridHDecButton"};
    StripImageButton gridSizeVIncButton{"genvGridVIncButton"}, gridSizeVDecButton{"genvGridVDecButton"};
    StripImageButton saveAsButton{"genvEditorSaveAsButton"};
    juce::ComboBox presetsBox{"genvPresetsComboBox"};
    NavigationArrowsComp presetsArrows{&presetsBox};
    juce::ComboBox targetBox{"genvEditorTargetComboBox"};
    NavigationArrowsComp targetArrows{&targetBox};
    std::unique_ptr<ModulationComboboxAttachement> targetAttachment;
    const int genvIndex;

private:
    void selectCurrentPreset();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneGEnvBigComponent)
};
