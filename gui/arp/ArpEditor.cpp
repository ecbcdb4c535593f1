// ArpEditor: construction and destruction. Events are in ArpEditorEvents.cpp, presets and
// routing in ArpEditorPresets.cpp, the skin layout in ArpEditorLayout.cpp.
#include "gui/arp/ArpEditor.h"

#include "arp/ArpSequencer.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
// The hover delay given to every popup display on this page.
constexpr int popupHoverDelayMs = 2000;
} // namespace

ArpEditor::ArpEditor (ArpSequencer* sequencer, MatrixTree* matrix, const juce::File& presetsFolder, RyxSynth*)
    : arpSequencer (sequencer), modMatrixTree (matrix), arpPresetsFolder (presetsFolder)
{
    // Both pointers are dereferenced below without further checks, and the assertion only stops
    // debug builds.
    jassert (sequencer != nullptr && matrix != nullptr);
    copyFirstHalf.setName ("copyFirstHalf");
    activeNotes.setName ("activeNotes");
    currentStep.setName ("currentStep");
    octaveButtonPlus1.setName ("octaveButtonPlus1");
    octaveButton0.setName ("octaveButton0");
    octaveButtonMinus1.setName ("octaveButtonMinus1");
    // The markers lie over the grid: clicks go through them.
    activeNotes.setInterceptsMouseClicks (false, false);
    currentStep.setInterceptsMouseClicks (false, false);

    // Each destination's changes are sent here, and destinationNames keeps their names in the same
    // order as destinations.
    for (auto* destination : modMatrixTree->destinations)
    {
        destination->addChangeListener (this);
        destinationNames.add (destination->name);
    }
    // The sequencer and its stateBroadcaster are separate broadcasters, so both are listened to
    // and both are removed in the destructor.
    arpSequencer->addChangeListener (this);
    arpSequencer->stateBroadcaster.addChangeListener (this);

    // The weak reference makes a call that comes after the editor is gone do nothing. The chooser
    // is kept in activeChooser so that it lives until its asynchronous callback runs, and a new
    // call replaces any earlier chooser. done receives an empty File when the dialog is cancelled.
    chooseSaveFile = [safeThis = juce::WeakReference<ArpEditor> (this)] (
                         const juce::File& folder, std::function<void (const juce::File&)> done) {
        if (safeThis == nullptr)
            return;
        auto& chooser = safeThis->activeChooser;
        chooser = std::make_unique<juce::FileChooser> ("Save as...", folder, "*.xml", true, false, nullptr);
        chooser->launchAsync (juce::FileBrowserComponent::saveMode |
                                  juce::FileBrowserComponent::canSelectFiles |
                                  juce::FileBrowserComponent::warnAboutOverwriting,
                              [done] (const juce::FileChooser& fc) { done (fc.getResult()); });
    };

    // This must come first: buildPresetAndRoutingControls reads noteMatrixView->shownBar, and
    // noteMatrixView is made here.
    buildControls();
    buildPresetAndRoutingControls();

    // The target menus are filled and synced only after the target combo boxes exist.
    modMatrixTree->tree.addListener (this);
    fillTargetMenus();
    syncTargetControls();
    refreshSequenceLength();
    startTimer (timerPeriodMs);
}

ArpEditor::~ArpEditor()
{
    // Stopped first, so that no timer callback runs while the listeners are being removed.
    stopTimer();
    for (auto* destination : modMatrixTree->destinations)
        destination->removeChangeListener (this);
    arpSequencer->removeChangeListener (this);
    arpSequencer->stateBroadcaster.removeChangeListener (this);
    for (int b = 0; b < numBars; ++b)
    {
        barButtons[b]->removeListener (this);
        copyButtons[b]->removeListener (this);
        pasteButtons[b]->removeListener (this);
    }
    for (auto* b : {&octaveButton0, &octaveButtonPlus1, &octaveButtonMinus1, &copyFirstHalf})
        b->removeListener (this);
    saveAsPreset->removeListener (this);
    presetList->removeListener (this);
    modMatrixTree->tree.removeListener (this);
    for (auto& row : boundRows)
        row.removeListener (this);
    // This clears every WeakReference to the editor, so a chooseSaveFile call that is still
    // pending returns at once.
    masterReference.clear();
}

// The cast truncates, so a plain value of 16.0 gives 16.
int ArpEditor::plainSequenceLength() const
{
    return (int) arpSequencer->sequenceLengthParameter->getPlainValue();
}

// A rotary knob with no text box whose value appears in a popup inside this page while it is
// dragged, not on hover.
std::unique_ptr<ParamSlider> ArpEditor::makeKnob (PluginParameter* parameter, const juce::String& name)
{
    auto knob = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                               juce::Slider::NoTextBox, nullptr);
    knob->setName (name);
    addAndMakeVisible (*knob);
    knob->setPopupDisplayEnabled (true, false, this, popupHoverDelayMs);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    return knob;
}

// A rotary number with its text box below, drawn by arpLookAndFeel and with no popup. editable
// decides whether the value can be typed in.
std::unique_ptr<ParamSlider> ArpEditor::makeNumber (PluginParameter* parameter, const juce::String& name,
                                                    bool editable)
{
    auto number = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                                 juce::Slider::TextBoxBelow, nullptr);
    number->setName (name);
    number->setLookAndFeel (&arpLookAndFeel);
    number->getProperties().set ("textColourId", juce::Label::textColourId);
    number->setTextBoxIsEditable (editable);
    number->setPopupDisplayEnabled (false, false, nullptr, popupHoverDelayMs);
    addAndMakeVisible (*number);
    return number;
}

std::unique_ptr<ParamButton> ArpEditor::makeSwitch (PluginParameter* parameter, const juce::String& name)
{
    auto button = std::make_unique<ParamButton> (name, new StripImageToggle(), parameter, nullptr, false);
    addAndMakeVisible (*button);
    return button;
}

void ArpEditor::buildControls()
{
    auto& arp = *arpSequencer;
    hostSyncButton = makeSwitch (arp.hostSyncParameter, "hostSyncButton");

    // The view is built with the current sequence length. Passing false keeps ownership in
    // noteMatrixView, so the viewport does not delete it.
    noteMatrixView = std::make_unique<NoteMatrixComponent> (arp.noteStore, plainSequenceLength());
    noteMatrix = std::make_unique<juce::Viewport> ("noteMatrix");
    addAndMakeVisible (*noteMatrix);
    noteMatrix->setViewedComponent (noteMatrixView.get(), false);
    noteMatrix->setScrollBarsShown (false, false);

    // All the bar toggles share one radio group, so selecting a bar deselects the others. They are
    // named barButton1 onwards.
    for (int b = 0; b < numBars; ++b)
    {
        auto* bar = barButtons.add (new StripImageToggle());
        bar->setName ("barButton" + juce::String (b + 1));
        addAndMakeVisible (bar);
        bar->setButtonText ({});
        bar->setRadioGroupId (barRadioGroup);
        bar->addListener (this);
        // The first bar and view are chosen by queued clicks, once the page is complete.
        if (b == 0)
            bar->triggerClick();
    }

    // The octave buttons share viewRadioGroup with the modulation and velocity buttons, so only
    // one view is selected at a time. Only OCT 0 is clicked at the start. Mouse-down triggering is
    // set after that click.
    const std::tuple<StripImageToggle*, const char*, bool> octaves[] = {
        {&octaveButtonMinus1, "OCT -1", false},
        {&octaveButton0, "OCT 0", true},
        {&octaveButtonPlus1, "OCT +1", false}};
    for (auto [button, text, clickNow] : octaves)
    {
        addAndMakeVisible (*button);
        button->setButtonText (text);
        button->setRadioGroupId (viewRadioGroup);
        button->addListener (this);
        if (clickNow)
            button->triggerClick();
        button->setTriggeredOnMouseDown (true);
    }

    sequenceLength = makeNumber (arp.sequenceLengthParameter, "sequenceLength", false);

    // A ComboBox item ID of 0 means nothing is selected, so each ID is the step index plus 1.
    // Steps with empty names get no item, which leaves gaps in the IDs: step 2 has ID 3 even when
    // step 1 is absent.
    auto* orderBox = new juce::ComboBox ("noteOrder");
    for (int i = 0; i < arp.noteOrderParameter->getNumSteps(); ++i)
        if (const auto text = arp.noteOrderNames[i]; text.isNotEmpty())
            orderBox->addItem (text, i + 1);
    noteOrder = std::make_unique<ParamComboBox> ("noteOrder", orderBox, arp.noteOrderParameter, nullptr);
    addAndMakeVisible (*noteOrder);

    // It ignores clicks and starts with the current length, and the same source is used for the
    // note view.
    sequenceLengthIndicator = std::make_unique<StepArpSequenceLengthIndicator>();
    sequenceLengthIndicator->setName ("sequenceLengthIndicator");
    sequenceLengthIndicator->setInterceptsMouseClicks (false, false);
    sequenceLengthIndicator->length = plainSequenceLength();
    addAndMakeVisible (*sequenceLengthIndicator);

    // Each bar has a copy button and a paste button that carry its index. They do not toggle, so
    // they act as momentary buttons.
    for (int b = 0; b < numBars; ++b)
    {
        auto* copy = copyButtons.add (new CopyButton (b));
        copy->setName ("copyButton" + juce::String (b + 1));
        addAndMakeVisible (copy);
        copy->setButtonText ("C");
        copy->addListener (this);
        copy->setClickingTogglesState (false);
        auto* paste = pasteButtons.add (new PasteButton (b));
        paste->setName ("pasteButton" + juce::String (b + 1));
        addAndMakeVisible (paste);
        paste->setButtonText ("P");
        paste->addListener (this);
        paste->setClickingTogglesState (false);
    }

    addAndMakeVisible (copyFirstHalf);
    copyFirstHalf.setButtonText ("COPY 8->16");
    copyFirstHalf.setClickingTogglesState (false);
    copyFirstHalf.addListener (this);

    holdOnButton = makeSwitch (arp.holdParameter, "holdOnButton");
    retriggerButton = makeSwitch (arp.retriggerParameter, "retriggerButton");

    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    gateLength = makeKnob (arp.gateLengthParameter, "gateLength");
    swingValue = makeKnob (arp.swingParameter, "swingValue");
}

void ArpEditor::buildPresetAndRoutingControls()
{
    auto& arp = *arpSequencer;
    // Does not toggle, so each click acts as a single request to save.
    saveAsPreset = std::make_unique<StripImageToggle>();
    saveAsPreset->setName ("saveAsPreset");
    addAndMakeVisible (*saveAsPreset);
    saveAsPreset->setClickingTogglesState (false);
    saveAsPreset->addListener (this);

    presetList = std::make_unique<juce::ComboBox> ("presetList");
    presetList->addListener (this);
    // The list is filled before the navigation arrows are given it.
    refreshPresetList();
    presetNavArrows = std::make_unique<NavigationArrowsComp> (presetList.get());
    addAndMakeVisible (*presetNavArrows);
    presetNavArrows->setName ("presetNavArrows");
    addAndMakeVisible (*presetList);

    arpPresetLockButton = std::make_unique<StripImageToggle>();
    arpPresetLockButton->setName ("arpPresetLockButton");
    addAndMakeVisible (*arpPresetLockButton);
    arpPresetLockButton->addListener (this);

    // Steps of 0.01 allow fractional tempos; ArpBpmSlider still rounds to whole values while
    // dragging.
    bpmSlider = std::make_unique<ArpBpmSlider> (arp.bpmParameter, juce::Slider::RotaryVerticalDrag,
                                                juce::Slider::TextBoxBelow, nullptr);
    bpmSlider->setName ("bpmSlider");
    bpmSlider->setLookAndFeel (&arpLookAndFeel);
    bpmSlider->getProperties().set ("textColourId", juce::Label::textColourId);
    bpmSlider->setRange (bpmSlider->getMinimum(), bpmSlider->getMaximum(), (double) 0.01f);
    bpmSlider->setPopupDisplayEnabled (true, false, this, popupHoverDelayMs);
    addAndMakeVisible (*bpmSlider);

    // Not tied to a combo box: this page listens to the arrows.
    bpmArrows = std::make_unique<NavigationArrowsComp> (nullptr);
    bpmArrows->setName ("bpmArrows");
    bpmArrows->addListener (this);
    addAndMakeVisible (*bpmArrows);

    beatValueSelector = makeNumber (arp.beatValueParameter, "beatValueSelector", false);

    addAndMakeVisible (activeNotes);
    // Both markers start from the sequencer's atomics. fromBottom is false only when the note
    // order's plain value is 1.
    activeNotes.activeCount = arp.heldNoteCount.load();
    activeNotes.fromBottom = (int) arp.noteOrderParameter->getPlainValue() != 1;
    addAndMakeVisible (currentStep);
    // The step is made relative to the shown bar by subtracting the bar's first step. A step in
    // another bar therefore gives a value below 0 or at least stepsPerBar.
    currentStep.step = arp.currentStep.load() - stepsPerBar * noteMatrixView->shownBar;

    // One pass for each of the two modulation sources, with controls named with suffixes 1 and 2.
    for (size_t i = 0; i < 2; ++i)
    {
        const auto n = juce::String ((int) i + 1);
        arpModSourceNames[i] = arp.modulationSources[i]->name;

        modButtons[i] = std::make_unique<StripImageToggle>();
        modButtons[i]->setName ("modButton" + n);
        addAndMakeVisible (*modButtons[i]);
        modButtons[i]->addListener (this);
        modButtons[i]->setRadioGroupId (viewRadioGroup);
        modButtons[i]->setTriggeredOnMouseDown (true);

        // Added hidden, unlike the other controls.
        modSliders[i] = std::make_unique<ModSliderComponent> ("modSliders" + n, arp, (int) i);
        addChildComponent (*modSliders[i]);

        // Stepped by the page: the combo box does not exist yet when the arrows are made.
        arpTargetComboBoxArrows[i] = std::make_unique<NavigationArrowsComp> (nullptr);
        addAndMakeVisible (*arpTargetComboBoxArrows[i]);
        arpTargetComboBoxArrows[i]->setName ("arpTargetComboBoxArrows" + n);
        arpTargetComboBoxArrows[i]->addListener (this);

        arpTargetComboBoxes[i] = std::make_unique<juce::ComboBox> ("arpTargetComboBox" + n);
        arpTargetComboBoxes[i]->setTextWhenNothingSelected (noTargetText);
        arpTargetComboBoxes[i]->addListener (this);
        addAndMakeVisible (*arpTargetComboBoxes[i]);

        auto& knob = arpTargetSendKnobs[i];
        // A knob from 0 to 1 with no step interval and no parameter of its own; its changes reach
        // this page as a listener.
        knob = std::make_unique<PercentageSlider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        knob->setRange (0.0, 1.0, 0.0);
        knob->setTextValueSuffix ("%");
        knob->setName ("arpTargetSendKnob" + n);
        knob->addListener (this);
        knob->setPopupDisplayEnabled (true, false, this, popupHoverDelayMs);
        addAndMakeVisible (*knob);
    }

    // It is in the same view group, so selecting the velocity view deselects the octave and
    // modulation views.
    arpVelocityModButton = std::make_unique<StripImageToggle>();
    arpVelocityModButton->setName ("arpVelocityModButton");
    addAndMakeVisible (*arpVelocityModButton);
    arpVelocityModButton->addListener (this);
    arpVelocityModButton->setRadioGroupId (viewRadioGroup);
    arpVelocityModButton->setTriggeredOnMouseDown (true);

    // Index 2 follows the two modulation sources, and its values are shown plain rather than as
    // percentages.
    velocitySliders = std::make_unique<ModSliderComponent> ("velocitySliders", arp, 2);
    velocitySliders->displayAsPercent = false;
    addChildComponent (*velocitySliders);
}
