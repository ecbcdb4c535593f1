#pragma once

#include "fx/FxModule.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PeakMeterComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The panel of one effect slot: the effect menu with its arrows, the input, output and dry/wet
    knobs, the send knobs with their labels, the post-send switch of an insert, the slot's output
    meters and, at the back, the page of the slot's unit (or a blank page while it has none). Its
    children are placed by the skin; the page gets the layout of its effect's folder. Message
    thread; a type change that arrives on another thread (a host restoring a project) is handled
    under the message manager's lock. */
class RyxFxModuleComponent : public juce::Component,
                             public juce::ComboBox::Listener,
                             public FxModule::Listener,
                             public PluginParameter::Listener,
                             private juce::AsyncUpdater
{
public:
    /** The menu's text while no item is selected. */
    static constexpr const char* noTypeText = "Select an Fx Type";
    /** The skin key "sendsFxsTextColour"'s colour id. */
    static constexpr int sendsFxsTextColourId = 143139376;

    RyxFxModuleComponent (FxModule* module, const juce::Array<PluginParameter*>& sendGains,
                          bool withPostSend);
    ~RyxFxModuleComponent() override;

    /** Applies the skin to the panel and the page of its effect; nothing while the panel is outside
        an editor or the name is empty. */
    void loadFxLayout (const juce::String& skinName);

    void parentHierarchyChanged() override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void fxTypeAboutToChange (FxModule* slot) override;
    void fxTypeChanged (FxModule* slot, int newType) override;
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;

    /** The folder key of an effect name: the name without blanks, '-', '_' and '.'. */
    static juce::String layoutKey (const juce::String& effectName);
    /** The effect menu: "NONE" at the root, then the five groups of types (item id = type + 1). */
    static void fillTypeMenu (juce::PopupMenu& menu);
    /** Where a send label sits under its knob. */
    static juce::Rectangle<int> sendLabelBounds (juce::Rectangle<int> knob);
    /** The layout of an effect's page: the "FxLayoutFolders" entry of its key names a folder inside
        the skin's effect folder; without a usable entry, the effect folder's own layout. An empty
        file when the effect folder leads out of the skin. */
    static juce::File pageLayoutFile (const juce::XmlElement& skinLayout, const juce::File& layoutFile,
                                      const juce::String& fxFolderPath, const juce::String& effectName);

    FxModule* const module;
    juce::String skinName;
    const bool withPostSend;
    juce::ImageComponent blankBackground;
    juce::Label indexLabel;
    juce::ComboBox typeCombo;
    NavigationArrowsComp typeArrows{&typeCombo};
    std::unique_ptr<juce::AudioProcessorEditor> effectPage;
    std::unique_ptr<ParamSlider> inputGainKnob, outputGainKnob, dryWetKnob;
    std::unique_ptr<ParamButton> postSendToggle;
    PluginParameter* postSendParameter = nullptr;
    juce::OwnedArray<ParamSlider> sendKnobs;
    juce::OwnedArray<juce::Label> sendKnobLabels;
    std::unique_ptr<PeakMeterComponent> outputMeterL, outputMeterR;

private:
    std::unique_ptr<ParamSlider> createKnob (PluginParameter* parameter, const juce::String& name);
    void showCurrentType();
    void followPostSend();
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxModuleComponent)
};
