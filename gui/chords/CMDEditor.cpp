/*
 * Builds and runs the chord-memory page. The constructor creates every widget, ties the parameter
 * widgets to the device's parameters, and loads the skin layout, which places the named widgets.
 * It then reads the device's state once. After that, button clicks and clicks on the chord
 * keyboard call the device's operations. The device's change messages come back through
 * changeListenerCallback, which reloads the label, both keyboards and the learn toggle from the
 * device. So the page never keeps its own copy of a chord.
 */
#include "gui/chords/CMDEditor.h"

#include "gui/WriteFailureAlert.h"
#include "gui/skin/SkinLayoutLoader.h"

namespace
{
// Black-key length as a proportion of the white-key length, separately for each keyboard.
constexpr float mappingBlackKeyLength = 0.57f, rootBlackKeyLength = 0.58f;
// Delay before a knob's value popup appears.
constexpr int popupHoverDelayMs = 2000;
// Colour of the input keyboard's marker dots on held keys. changeListenerCallback dims it while
// the device is off.
const juce::Colour markerDown (72, 89, 110);
} // namespace

CMDEditor::CMDEditor (CMDProcessor* p, const juce::File& presets, const juce::File& skin)
    : processor (p), presetsFolder (presets), skinFolder (skin)
{
    jassert (processor != nullptr);
    learnButton.setName ("cmdLearnButton");
    presetLockButton.setName ("cmdPresetLockButton");
    processor->addChangeListener (this);

    addAndMakeVisible (background);
    multiModeButton = std::make_unique<ParamButton> ("cmdMulitModeOnButton", new StripImageToggle(),
                                                     processor->multiModeParam, nullptr, false);
    addAndMakeVisible (*multiModeButton);
    // Each of these buttons reports to buttonClicked, which tells them apart by address.
    for (auto* b : std::initializer_list<juce::Button*>{
             &learnButton, &resetButton, &saveButton, &previousInputButton, &nextInputButton,
             &presetLockButton, &transposeNoteUpButton, &transposeNoteDownButton, &transposeChordUpButton,
             &transposeChordDownButton})
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    mappingKeyboard = std::make_unique<MappingMidiKeyBoardComponent> (
        processor->mappingKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    mappingKeyboard->setBlackNoteLengthProportion (mappingBlackKeyLength);
    addAndMakeVisible (*mappingKeyboard);
    mappingKeyboard->setAvailableRange (lowestKey, highestKey);
    mappingKeyboard->setName ("mappingKeyboardComponent");
    // Registers the page as a mouse listener on the keyboard and its children. The keyboard's own
    // mouseDown runs first and toggles the key, so the page's mouseDown then sees the updated
    // selection.
    mappingKeyboard->addMouseListener (this, true);

    rootKeyboard = std::make_unique<InputMidiKeyBoardComponent> (
        processor->rootKeyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    rootKeyboard->setBlackNoteLengthProportion (rootBlackKeyLength);
    rootKeyboard->markerColourDown = markerDown;
    rootKeyboard->markerColourUp = juce::Colours::white;
    rootKeyboard->setAvailableRange (lowestKey, highestKey);
    rootKeyboard->setName ("rootKeyboardComponent");
    addAndMakeVisible (*rootKeyboard);

    presetsComboBox.setTextWhenNothingSelected ("NONE");
    presetsComboBox.addListener (this);
    presetArrows = std::make_unique<NavigationArrowsComp> (&presetsComboBox);
    addAndMakeVisible (*presetArrows);
    presetArrows->setName ("cmdPresetsComboBoxArrows");
    addAndMakeVisible (presetsComboBox);
    addAndMakeVisible (chordNameLabel);
    chordNameLabel.setName ("chordNameLabel");
    chordNameLabel.setJustificationType (juce::Justification::centred);
    chordNameLabel.setColour (juce::Label::textColourId, juce::Colours::whitesmoke);

    for (const auto* name : {"upDownButton", "downUpButton", "upUpButton", "downDownButton"})
    {
        auto* toggle = strumDirectionButtons.add (new StripImageToggle());
        toggle->setName (name);
        addAndMakeVisible (toggle);
    }
    // Placing the toggles in one radio group and triggering them on press makes them behave as
    // tabs. ParamTab below links the group to the strum direction parameter.
    for (auto* toggle : strumDirectionButtons)
    {
        toggle->addListener (this);
        toggle->setRadioGroupId (strumRadioGroup);
        toggle->setTriggeredOnMouseDown (true);
    }
    strumDirectionTabs = std::make_unique<ParamTab> (
        juce::Array<juce::Button*> (strumDirectionButtons.begin(), strumDirectionButtons.size()),
        processor->strumDirectionParam, strumRadioGroup, nullptr);

    strumOnButton = std::make_unique<ParamButton> ("chordStrumOnOff", new StripImageButton ({}),
                                                   processor->strumOnParam, nullptr, false);
    addAndMakeVisible (*strumOnButton);
    // The strum switch flips its own state on a click, so it behaves as an on/off toggle.
    strumOnButton->getButton()->setClickingTogglesState (true);

    inputVelocitySlider = makeKnob (processor->strumInputVelocityParam, "velocityInputAmount");
    modWheelVelocitySlider = makeKnob (processor->strumModVelocityParam, "modWheelVelocityAmount");

    // Default save dialog. The chooser is stored in activeChooser because launchAsync returns at
    // once. A cancelled dialog yields an empty File, which the save branch of buttonClicked treats
    // as "no file".
    chooseSaveFile = [this] (const juce::File& folder, std::function<void (const juce::File&)> done) {
        activeChooser =
            std::make_unique<juce::FileChooser> ("Save as...", folder, "*.xml", true, false, nullptr);
        activeChooser->launchAsync (juce::FileBrowserComponent::saveMode |
                                        juce::FileBrowserComponent::canSelectFiles |
                                        juce::FileBrowserComponent::warnAboutOverwriting,
                                    [done] (const juce::FileChooser& fc) { done (fc.getResult()); });
    };

    refreshPresetList();
    setSize (100, 100);

    // getScreenBounds is the 100 x 100 area just set. The scale of the display under it decides
    // which resolution the skin layout is loaded at.
    bool highResolution = false;
    if (const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        highResolution = display->scale > 1.0;
    SkinLayoutLoader::loadLayoutFile (this, skinFolder.getChildFile ("default").getChildFile ("layout.xml"),
                                      highResolution, 1.0f);

    // The page registers as a listener first, then pulls the current preset and device state
    // itself. This makes the combo box, keyboards and label match the device before any change
    // message arrives.
    processor->addListener (this);
    cmdPresetChanged (processor->getPresetFile().getFullPathName());
    changeListenerCallback (processor);
}

CMDEditor::~CMDEditor()
{
    // Listeners are removed in the destructor so the device and the combo box never call back into
    // a deleted page.
    processor->removeListener (this);
    processor->removeChangeListener (this);
    presetsComboBox.removeListener (this);
}

std::unique_ptr<ParamSlider> CMDEditor::makeKnob (PluginParameter* parameter, const juce::String& name)
{
    auto knob = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                               juce::Slider::NoTextBox, nullptr);
    knob->setName (name);
    knob->setPopupDisplayEnabled (true, false, this, popupHoverDelayMs);
    addAndMakeVisible (*knob);
    return knob;
}

int CMDEditor::shownNote() const
{
    return processor->isMultiMode() ? processor->getCurrentInputNote() : processor->singleRoot;
}

void CMDEditor::resized()
{
    background.setBounds (getLocalBounds());
}

void CMDEditor::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the chord keyboard count here. The chord sent to the device is the keyboard's
    // whole selection after the toggle.
    if (e.eventComponent != mappingKeyboard.get())
        return;
    processor->setChordOfCurrentInputNote (mappingKeyboard->selectedNotes);
    chordNameLabel.setText (processor->getChordName(), juce::dontSendNotification);
}

void CMDEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    const bool down = modifiers.isShiftDown();
    // shiftDown stores the previous state, so repeated calls with an unchanged Shift key do
    // nothing.
    if (down == shiftDown)
        return;
    shiftDown = down;
    // Releasing Shift while learning moves to the next input note. For example, shown note 60
    // becomes 61, so a chord can be learnt for each input note in turn.
    if (!down && processor->learning.load())
        processor->selectInputNote (shownNote() + 1);
}

void CMDEditor::buttonClicked (juce::Button* b)
{
    if (b == &learnButton)
    {
        processor->setLearning (learnButton.getToggleState());
        processor->notifyChanged();
    }
    else if (b == &resetButton)
    {
        // An empty chord clears the current input note's mapping.
        processor->setChordOfCurrentInputNote ({});
    }
    else if (b == &saveButton)
    {
        chooseSaveFile (presetsFolder,
                        [safeThis = juce::WeakReference<CMDEditor> (this)] (const juce::File& file) {
                            if (safeThis == nullptr)
                                return;
                            if (file != juce::File())
                                WriteFailureAlert::tell (*safeThis, WriteFailureAlert::chordPresetNotSaved,
                                                         safeThis->processor->savePresetFile (file));
                            safeThis->refreshPresetList();
                        });
    }
    else if (b == &previousInputButton || b == &nextInputButton)
    {
        // Steps the shown note down or up by one. In single mode shownNote is the root, so the
        // root is the starting point.
        processor->selectInputNote (shownNote() + (b == &nextInputButton ? 1 : -1));
    }
    else if (strumDirectionButtons.contains (b))
    {
        // The tabs write the direction parameter; the strum takes it (and restarts its steps)
        // at its next block, on the audio thread that owns it.
    }
    else if (b == &presetLockButton)
    {
        processor->setPresetLocked (presetLockButton.getToggleState());
    }
    else if (b == &transposeChordUpButton || b == &transposeChordDownButton)
    {
        processor->transposeChords (b == &transposeChordUpButton ? 1 : -1);
    }
    else if (b == &transposeNoteUpButton || b == &transposeNoteDownButton)
    {
        processor->transposeInputNotes (b == &transposeNoteUpButton ? 1 : -1);
    }
}

void CMDEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != processor)
        return;
    chordNameLabel.setText (processor->getChordName(), juce::dontSendNotification);
    const bool multi = processor->isMultiMode();
    // In multi mode the chord keyboard shows the chord of the current input note; in single mode
    // it shows the one single chord.
    mappingKeyboard->selectedNotes = multi ? processor->getChordOfInputNote (processor->getCurrentInputNote())
                                           : processor->getSingleChord();
    mappingKeyboard->repaint();
    if (const int note = shownNote(); rootKeyboard->highlightedNote != note)
    {
        rootKeyboard->highlightedNote = note;
        rootKeyboard->repaint();
    }
    // While the device is off, the input keyboard's markers are drawn at half opacity.
    const auto alpha = (juce::uint8) (processor->on.load() ? 255 : 128);
    rootKeyboard->markerColourDown = markerDown.withAlpha (alpha);
    rootKeyboard->markerColourUp = juce::Colours::white.withAlpha (alpha);
    rootKeyboard->repaint();
    // Every input note that has a chord gets a dot on the input keyboard.
    rootKeyboard->setMarkedNotes (processor->getMappedInputNotes());
    learnButton.setToggleState (processor->learning.load(), juce::dontSendNotification);
}
