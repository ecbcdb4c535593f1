// RyxEditor's construction of the main page: the section pages with their selectors, the master
// and device areas, the mixer and the display, and the drop window with its pop-ups. The order
// children are added in is their stacking order.
#include "gui/RyxEditor.h"

#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/DataFolders.h"
#include "fx/RyxFxProcessor.h"
#include "gui/RyxMasterComponent.h"
#include "gui/RyxOscMixerComponent.h"
#include "gui/RyxSettingsComponent.h"
#include "gui/RyxSlotComponent.h"
#include "gui/arp/ArpEditor.h"
#include "gui/chords/CMDEditor.h"
#include "gui/chords/RyxCmdFrontPanel.h"
#include "gui/oscillators/RyxSamplerOscComponent.h"
#include "gui/oscillators/RyxWavetableOscComponent.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxAdsrComponent.h"
#include "gui/panels/RyxFiltersComponent.h"
#include "gui/panels/RyxGEnvBigComponent.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/panels/RyxLfoComponent.h"
#include "gui/panels/RyxModulationsMatricesComponent.h"
#include "gui/presets/RyxPresetBarComponent.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// The value bubbles of envelope sliders disappear this many milliseconds after a drag.
constexpr int popupTimeoutMs = 2000;
// MIDI notes 36 to 84 inclusive: the on-screen keyboard shows 49 keys.
constexpr int lowestKey = 36, highestKey = 84;

/** One family's selector buttons: base + 1, base + 2, ... in one radio group, heard by the editor. */
void addSelectors (RyxEditor& editor, juce::OwnedArray<StripImageToggle>& buttons, const juce::String& base,
                   int count, int radioGroup)
{
    for (int i = 0; i < count; ++i)
    {
        auto* button = buttons.add (new StripImageToggle());
        // Names run from 1, e.g. "oscButton1", "oscButton2".
        button->setName (base + juce::String (i + 1));
        // The radio group keeps one button of a family on at a time.
        button->setRadioGroupId (radioGroup);
        button->addListener (&editor);
        editor.addAndMakeVisible (button);
    }
}

/** The value bubbles of an envelope page show while dragging, on the editor so nothing clips them. */
void showPopupsOnEditor (RyxAdsrComponent& panel, RyxEditor& editor)
{
    // The bubble shows while dragging, not on hover, and is placed on the editor.
    for (auto* slider : panel.getSliders())
        slider->setPopupDisplayEnabled (true, false, &editor, popupTimeoutMs);
}
} // namespace

void RyxEditor::buildSectionPages()
{
    // The preset bar comes first, so it stacks below everything added after it.
    presetBar = std::make_unique<RyxPresetBarComponent> (ryxProcessor, this);
    addAndMakeVisible (*presetBar);
    presetBar->setName ("PresetBarComponent");

    tablesBrowser = std::make_unique<OscsTablesBrowserComponent> (*this);
    // Hidden until opened, and built before the oscillator panels, which each get a pointer to it.
    addChildComponent (*tablesBrowser);
    tablesBrowser->addListener (this);
    tablesBrowser->setName ("TablesBrowser");
    tablesBrowser->addChangeListener (this);
    // Fills the new browser's trees from the settings; before this point updateAdditionalFolders
    // would return early.
    updateAdditionalFolders();

    auto& synth = ryxProcessor.synth;
    for (int s = 0; s < numSelectorPages; ++s)
        addChildComponent (wavetableOscPanels.add (
            new RyxWavetableOscComponent (&ryxProcessor, s, ryxProcessor.oscParameters[(size_t) s],
                                          &synth.wavetableOscData[(size_t) s], tablesBrowser.get())));
    addSelectors (*this, oscButtons, "oscButton", numSelectorPages, wavetableRadioGroup);
    addAndMakeVisible (wavetableMenuButton);
    wavetableMenuButton.addListener (this);

    // Sampler panels are numbered after the wavetable ones, numSelectorPages + s, while their
    // parameters and data are indexed by s: with 3 pages, sampler 0 is oscillator 3.
    for (int s = 0; s < numSelectorPages; ++s)
        addChildComponent (samplerOscPanels.add (new RyxSamplerOscComponent (
            &ryxProcessor, numSelectorPages + s, ryxProcessor.samplerParameters[(size_t) s],
            &synth.samplerOscData[(size_t) s], tablesBrowser.get())));
    addSelectors (*this, samplerOscButtons, "samplerOscButton", numSelectorPages, samplerRadioGroup);
    // Built here, where the wavetable menu button is a member object.
    samplerMenuButton = std::make_unique<StripImageButton> ("samplerMenuButton");
    addAndMakeVisible (*samplerMenuButton);
    samplerMenuButton->addListener (this);

    filtersPanel = std::make_unique<RyxFiltersComponent> (this);
    addAndMakeVisible (*filtersPanel);

    for (int n = 0; n < numSelectorPages; ++n)
        addChildComponent (lfoPanels.add (new RyxLfoComponent (&ryxProcessor, n, synth.modMatrixTree.get())));
    addSelectors (*this, lfoButtons, "lfoButton", numSelectorPages, lfoRadioGroup);

    addAndMakeVisible (macrosComponent);
    addAndMakeVisible (portamentoComponent);
}

void RyxEditor::buildMasterAndDevicePages()
{
    // The master area is added before the envelopes, so they stack above it.
    masterComponent = std::make_unique<RyxMasterComponent> (*this, ryxProcessor);
    addAndMakeVisible (*masterComponent);

    // Envelopes: amplitude and filter always shown, one modulation envelope and one G-Env at a time.
    auto& envelopes = ryxProcessor.envelopeParameters;
    // The amplitude and filter envelope panels are added visible; the modulation envelope panels
    // below start hidden.
    ampEnvPanel = std::make_unique<RyxAdsrComponent> ("AmpEnv", &ryxProcessor,
                                                      envelopes[RyxAudioProcessor::ampEnvelope]);
    addAndMakeVisible (*ampEnvPanel);
    showPopupsOnEditor (*ampEnvPanel, *this);
    filterEnvPanel = std::make_unique<RyxAdsrComponent> ("FiltEnv", &ryxProcessor,
                                                         envelopes[RyxAudioProcessor::filterEnvelope]);
    addAndMakeVisible (*filterEnvPanel);
    showPopupsOnEditor (*filterEnvPanel, *this);
    for (int n = 0; n < numModEnvelopes; ++n)
    {
        auto* panel = modEnvPanels.add (new RyxAdsrComponent (
            "ModEnv", &ryxProcessor, envelopes[(size_t) (RyxAudioProcessor::firstModEnvelope + n)]));
        addChildComponent (panel);
        showPopupsOnEditor (*panel, *this);
    }
    addSelectors (*this, modEnvButtons, "ModEnvButton", numModEnvelopes, modEnvRadioGroup);

    for (int n = 0; n < numSelectorPages; ++n)
        addChildComponent (gEnvPanels.add (
            new RyxGEnvComponent ("GEnv", &ryxProcessor, ryxProcessor.synthParameters.gEnvs[(size_t) n],
                                  ryxProcessor.gEnvs[n], n)));
    addSelectors (*this, gEnvButtons, "GEnvButton", numSelectorPages, gEnvRadioGroup);
    showGenvEditorButton = std::make_unique<StripImageButton> ("showGenvEditorButton");
    addAndMakeVisible (*showGenvEditorButton);
    showGenvEditorButton->addListener (this);
    gEnvBigComponent = std::make_unique<RyxGEnvBigComponent> ("gEnvBigComponent", &ryxProcessor);
    addChildComponent (*gEnvBigComponent);

    modEditor = std::make_unique<RyxModulationsMatricesComponent> (
        this, ryxProcessor.synth.macroMatrixTree.get(), ryxProcessor.synth.modMatrixTree.get());
    addChildComponent (*modEditor);
    modEditor->setName ("modEditor");

    auto& masterEq = ryxProcessor.fx->masterEq;
    // The EQ page shares the processor's undo manager.
    eqEditor = std::make_unique<EqComponent> (masterEq, &ryxProcessor.undoManager);
    addChildComponent (*eqEditor);
    eqEditor->setName ("eqEditor");

    // The device pages come last here, so they stack above the master and envelope areas.
    buildDevicePages();
}

void RyxEditor::buildDevicePages()
{
    settingsComponent = std::make_unique<RyxSettingsComponent> (*this);
    addChildComponent (*settingsComponent);
    settingsComponent->setName ("settingsComponent");

    const auto presets = getPresetsFolder();
    auto arpPage =
        std::make_unique<ArpEditor> (ryxProcessor.arp.get(), ryxProcessor.synth.modMatrixTree.get(),
                                     presets.getChildFile ("Arp Presets"), &ryxProcessor.synth);
    // The raw pointer is read before release(), which leaves arpPage empty; the skin reload uses
    // arpEditorPage later.
    arpEditorPage = arpPage.get();
    arpSlot = std::make_unique<RyxSlotComponent> ("arp", arpPage.release(), ryxProcessor.arpOnOff);
    addChildComponent (*arpSlot);
    arpSlot->setName ("arpEditor");
    // The slot takes the editor's default look and feel.
    arpSlot->setLookAndFeel (&defaultLookAndFeel.get());
    arpSlot->addChangeListener (this);

    keyboard = std::make_unique<RyxKeyboardComponent> (ryxProcessor.keyboardState,
                                                       juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (*keyboard);
    keyboard->setAvailableRange (lowestKey, highestKey);
    keyboard->setName ("keyboard");
    auto& device = *ryxProcessor.cmd;
    // The editor hears the chord device's changes; the call at the end of this method runs that
    // handler once for the current state.
    device.addChangeListener (this);

    // The chord page is built on the Default skin's chord layout; the active skin's follows.
    auto cmdPage = std::make_unique<CMDEditor> (&device, presets.getChildFile ("CMD"),
                                                skin.getCmdLayoutFile ("Default").getParentDirectory());
    cmdEditorPage = cmdPage.get();

    // The front panel gets cmdEditorPage, which must be set before this line.
    cmdFrontPanel = std::make_unique<RyxCmdFrontPanel> (&ryxProcessor, cmdEditorPage, this);
    addAndMakeVisible (*cmdFrontPanel);
    cmdFrontPanel->addChangeListener (this);
    device.addListener (cmdFrontPanel.get());
    const auto presetFile = device.getPresetFile();
    // No preset file passes an empty string rather than the empty File's path.
    cmdFrontPanel->cmdPresetChanged (presetFile == juce::File() ? juce::String()
                                                                : presetFile.getFullPathName());

    cmdSlot = std::make_unique<RyxSlotComponent> ("cmd", cmdPage.release(), ryxProcessor.cmdActive);
    addChildComponent (*cmdSlot);
    cmdSlot->setName ("cmdEditor");
    cmdSlot->addChangeListener (this);

    addChildComponent (arpCmdCombo);
    arpCmdCombo.setName ("arpCmdCombo");
    // The combo holds both device slots, the chord slot first.
    arpCmdCombo.addComponent (cmdSlot.get());
    arpCmdCombo.addComponent (arpSlot.get());

    addAndMakeVisible (cmdChordNameLabel);
    cmdChordNameLabel.setName ("cmdChordNameLabel");
    cmdChordNameLabel.setJustificationType (juce::Justification::centred);

    // Runs the change handler once by hand, as if the device had just changed, so the chord page
    // state shows before any real change arrives.
    changeListenerCallback (&device);
}

void RyxEditor::buildMixerAndDisplay()
{
    // The mixer page starts hidden; the display below is visible and reports its changes to the
    // editor.
    oscMixer = std::make_unique<RyxOscMixerComponent> (ryxProcessor);
    addChildComponent (*oscMixer);
    oscMixer->setName ("oscEditor");

    lcd = std::make_unique<RyxLcdComponent> (ryxProcessor, this);
    addAndMakeVisible (*lcd);
    lcd->setName ("lcd");
    lcd->addChangeListener (this);
}

void RyxEditor::buildDropWindowAndPopups()
{
    samplerDragWindow.setName ("samplerDragWindow");
    addChildComponent (samplerDragWindow);
    // The drop window starts hidden and unhighlighted.
    samplerDragWindow.highlighted = false;
    samplerDragWindow.repaint();

    // Both copy pop-ups start hidden, report changes to the editor and carry the same name.
    for (auto* popup : {&samplerCopyPopup, &wavetableCopyPopup})
    {
        addChildComponent (popup);
        popup->addChangeListener (this);
        popup->setName ("copySamplesPopup");
    }
}
