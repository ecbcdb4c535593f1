/*
 * Builds and runs the settings panel: switches and choosers that write the settings file, two skin
 * choosers filled from the skins folder, a UI-scale chooser, three parameter knobs, and per-macro
 * name editors, learn buttons and controller choosers. It follows the settings file and MIDI learn
 * as ChangeBroadcasters, and also follows skin changes and the MacroManager; it shows their state
 * mostly without notification, so showing never writes back. User actions go the other way:
 * buttonClicked and comboBoxChanged write the settings file and save it, or call MIDI learn, the
 * processor or the synth. The constructor builds the controller item texts before the macro
 * controls that copy them. It then runs each change callback once, so the panel starts in step.
 */
#include "gui/RyxSettingsComponent.h"
#include "core/FolderWalk.h"
#include "core/OutsideFile.h"
#include "gui/RyxEditor.h"
#include "gui/UiScaleSetting.h"
#include "gui/skin/EditorSkin.h"

namespace
{
// Alpha of the faded "Macro n" hint in an empty name editor.
constexpr juce::uint8 emptyTextAlpha = 0x99;
constexpr float nameFontHeight = 10.0f;
// The translucent grey drawn over a skin chooser whose choice is not in force.
const juce::Colour veilColour = juce::Colour (128, 128, 128).withAlpha ((juce::uint8) 0x4c);
} // namespace

RyxSettingsComponent::RyxSettingsComponent (RyxEditor& e)
    : editor (e), processor (e.ryxProcessor), settingsFile (e.ryxProcessor.getSettingsFile())
{
    settingsCloseButton.setName ("settingsCloseButton");
    sameNoteOptimButton.setName ("sameNoteOptimButton");
    hdOnButton.setName ("hdOnButton");
    loadPresetsSkinsButton.setName ("loadPresetsSkinsButton");

    processor.addSkinListener (this);

    addAndMakeVisible (settingsCloseButton);
    // The close button acts on mouse down, not on release.
    settingsCloseButton.setTriggeredOnMouseDown (true);
    settingsCloseButton.setButtonText ("close");
    settingsCloseButton.addListener (this);

    // The high-resolution tables are on unless the settings say otherwise, as for the processor.
    const std::pair<StripImageToggle*, bool> switches[] = {
        {&sameNoteOptimButton, settingsFile.getBoolValue ("noteOptim", false)},
        {&hdOnButton, settingsFile.getBoolValue ("hdOn", true)},
        {&loadPresetsSkinsButton, settingsFile.getBoolValue ("loadPresetsSkinsButton", false)}};
    // States are set without notification, so building the panel writes nothing to the settings
    // file.
    for (const auto& [button, state] : switches)
    {
        addAndMakeVisible (button);
        button->setToggleState (state, juce::dontSendNotification);
        button->addListener (this);
    }

    layoutsComboBox.setName ("layoutsComboBox");
    presetLayoutComboBox.setName ("presetLayoutComboBox");
    for (auto* box : {&layoutsComboBox, &presetLayoutComboBox})
    {
        addAndMakeVisible (box);
        box->addListener (this);
    }
    // Shown while the preset chooser has no item selected (id 0).
    presetLayoutComboBox.setTextWhenNothingSelected ("None");

    clearPresetSkinButton.setButtonText ("clear");
    addAndMakeVisible (clearPresetSkinButton);
    clearPresetSkinButton.addListener (this);

    // Only the fixed sizes for now; showUiScale later adds the window's own size.
    listSizes (0);
    sizeOptionComboBox.setName ("sizeOptionComboBox");
    sizeOptionComboBox.addListener (this);
    addAndMakeVisible (sizeOptionComboBox);

    keyTrackCenterSlider = makeSlider (processor.keytrackCenter, "settingsKeyTrackCenter");
    envDriftSlider = makeSlider (processor.envDrift, "settingsEnvDrift");
    pitchDriftSlider = makeSlider (processor.pitchDrift, "settingsPitchDrift");

    processor.macroManager.addListener (this);

    // Only controllers 1 and 2 have names: item 1 reads "1 - Modulation" and item 7 reads "7 -
    // (controller)".
    controllerNames[1] = "Modulation";
    controllerNames[2] = "Breath";
    for (int cc = 0; cc < numControllers; ++cc)
        controllerItems.add (controllerItemText (cc));

    for (int i = 0; i < numMacros; ++i)
        addMacroControls (i);

    processor.getMidiLearn().addChangeListener (this);
    // Called directly once so the controller choosers and learn buttons show the current mappings
    // at once; the same applies to the settings file below.
    changeListenerCallback (&processor.getMidiLearn());
    settingsFile.addChangeListener (this);
    changeListenerCallback (&settingsFile);
    updateSkinLists();
}

RyxSettingsComponent::~RyxSettingsComponent()
{
    processor.removeSkinListener (this);
    processor.macroManager.removeListener (this);
    for (auto* nameEditor : macroNameEditors)
        nameEditor->removeListener (this);
    settingsFile.removeChangeListener (this);
    processor.getMidiLearn().removeChangeListener (this);
}

std::unique_ptr<ParamSlider> RyxSettingsComponent::makeSlider (PluginParameter* parameter,
                                                               const juce::String& name)
{
    auto slider = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                                 juce::Slider::NoTextBox, nullptr);
    slider->setName (name);
    slider->setPopupDisplayEnabled (false, false, nullptr);
    addAndMakeVisible (*slider);
    return slider;
}

juce::String RyxSettingsComponent::controllerItemText (int controller) const
{
    const auto known = controllerNames.find (controller);
    return juce::String (controller) + " - " +
           (known != controllerNames.end() ? known->second : "(controller)");
}

void RyxSettingsComponent::setEmptyText (juce::TextEditor& nameEditor, int index, juce::Colour colour)
{
    // The hint is numbered from 1, as the macro labels are, and uses the text colour faded to
    // emptyTextAlpha.
    nameEditor.setTextToShowWhenEmpty ("Macro " + juce::String (index + 1),
                                       colour.withAlpha (emptyTextAlpha));
}

void RyxSettingsComponent::addMacroControls (int index)
{
    const auto n = juce::String (index + 1);

    auto* nameEditor = macroNameEditors.add (new juce::TextEditor ("macroCustomNameEditor" + n));
    nameEditor->setJustification (juce::Justification::centredLeft);
    nameEditor->setIndents (4, 0);
    const auto c = findColour (juce::ComboBox::textColourId);
    nameEditor->setColour (juce::TextEditor::textColourId, c);
    setEmptyText (*nameEditor, index, c);
    // Filled without a change message, so the initial name is not written back through
    // textEditorTextChanged.
    nameEditor->setText (processor.macroManager.getMacroName (index), false);
    nameEditor->addListener (this);
    addAndMakeVisible (nameEditor);

    auto* learn = learnButtons.add (new StripImageToggle());
    learn->setName ("macroLearnButton" + n);
    learn->addListener (this);
    // A learn button toggles on mouse down.
    learn->setTriggeredOnMouseDown (true);
    addAndMakeVisible (learn);

    auto* box = controllerComboBoxes.add (new juce::ComboBox ("macroMidiCCComboBox" + n));
    box->addListener (this);
    // Controller cc has item id cc + 1 because id 0 means no selection; controller 0 is id 1.
    // followMidiLearn and comboBoxChanged apply the same shift by one.
    box->addItem ("Remove CC", removeCcItemId);
    box->addSeparator();
    for (int cc = 0; cc < numControllers; ++cc)
        box->addItem (controllerItems[cc], cc + 1);
    addAndMakeVisible (box);
}

//==================================================================================================
void RyxSettingsComponent::updateSkinLists()
{
    // Both lists are rebuilt from scratch on every call; the choosers are cleared silently so
    // nothing is written.
    skinNames.clear();
    layoutsComboBox.clear (juce::dontSendNotification);
    presetLayoutComboBox.clear (juce::dontSendNotification);

    // Each real folder once (a second link to one is left out), hidden ones aside; a skin is a
    // folder whose "layout.xml" is a regular file, never a pipe or a device.
    juce::StringArray entries;
    for (const auto& entry :
         FolderWalk::find (EditorSkin::getSkinsFolder(), false, FolderWalk::Find::folders))
        if (!entry.getFileName().startsWithChar ('.'))
            entries.add (entry.getFullPathName());
    // Natural order, so "skin2" comes before "skin10".
    entries.sortNatural();

    for (const auto& path : entries)
    {
        const juce::File entry (path);
        if (!OutsideFile::isRegularFile (entry.getChildFile ("layout.xml")))
            continue;
        // Skin i has item index i and id i + 2 in both choosers, since both get the same items in
        // the same order; id 0 stays for no selection.
        const auto id = skinNames.size() + 2;
        layoutsComboBox.addItem (entry.getFileName(), id);
        presetLayoutComboBox.addItem (entry.getFileName(), id);
        skinNames.add (entry.getFileName());
    }

    // The chooser is set by its position in skinNames, which matches the item index. A name not in
    // the list selects id 0, so no item is selected.
    const auto select = [this] (juce::ComboBox& box, const juce::String& name) {
        const auto index = skinNames.indexOf (name);
        if (index >= 0)
            box.setSelectedItemIndex (index, juce::dontSendNotification);
        else
            box.setSelectedId (0, juce::dontSendNotification);
    };
    select (layoutsComboBox, settingsFile.getValue ("theme", RyxAudioProcessor::defaultTheme));
    select (presetLayoutComboBox, processor.getLayout());

    const bool ignored = processor.arePresetSkinsIgnored(), fromLayout = processor.isActiveSkinFromLayout();
    // The theme chooser is veiled when preset skins are not ignored and the active skin comes from
    // the layout. The preset chooser is veiled when preset skins are ignored and the active skin
    // does not come from the layout. The panel repaints only when a veil changes.
    const bool newThemeVeil = !ignored && fromLayout, newPresetVeil = ignored && !fromLayout;
    if (newThemeVeil != themeVeil || newPresetVeil != presetVeil)
    {
        themeVeil = newThemeVeil;
        presetVeil = newPresetVeil;
        repaint();
    }
}

void RyxSettingsComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &settingsFile)
        followSettings();
    else if (source == &processor.getMidiLearn())
        followMidiLearn();
}

void RyxSettingsComponent::followSettings()
{
    // Unlike updateSkinLists, this selects with an asynchronous notice. comboBoxChanged then runs
    // and writes the theme back only when an item is selected.
    const auto selectIndex = [] (juce::ComboBox& box, int index) {
        if (juce::isPositiveAndBelow (index, box.getNumItems()))
            box.setSelectedItemIndex (index, juce::sendNotificationAsync);
        else
            box.setSelectedId (0, juce::sendNotificationAsync);
    };
    selectIndex (layoutsComboBox,
                 skinNames.indexOf (settingsFile.getValue ("theme", RyxAudioProcessor::defaultTheme)));
    showUiScale();

    // Every switch follows its value, which another process may have saved.
    sameNoteOptimButton.setToggleState (settingsFile.getBoolValue ("noteOptim", false),
                                        juce::dontSendNotification);
    hdOnButton.setToggleState (settingsFile.getBoolValue ("hdOn", true), juce::dontSendNotification);
    loadPresetsSkinsButton.setToggleState (settingsFile.getBoolValue ("loadPresetsSkinsButton", false),
                                           juce::dontSendNotification);
}

void RyxSettingsComponent::followMidiLearn()
{
    auto& learn = processor.getMidiLearn();
    const auto target = learn.getLearnTarget();
    for (int i = 0; i < numMacros; ++i)
    {
        const auto id = macroParameterId (i);
        // The mapped controller plus one is the item id, matching the shift in addMacroControls.
        controllerComboBoxes[i]->setSelectedId (learn.getControllerFor (id) + 1, juce::dontSendNotification);
        // Only the button of the macro currently being learned is on.
        learnButtons[i]->setToggleState (target == id, juce::dontSendNotification);
    }
}

//==================================================================================================
void RyxSettingsComponent::buttonClicked (juce::Button* button)
{
    // Read after the click has flipped the toggle, so "on" is the new state.
    const auto on = button->getToggleState();
    if (button == &settingsCloseButton)
    {
        // Close only hides the panel; saveWindowState later sees it as not visible.
        setVisible (false);
    }
    else if (button == &sameNoteOptimButton)
    {
        settingsFile.setValue ("noteOptim", on);
    }
    else if (button == &hdOnButton)
    {
        settingsFile.setValue ("hdOn", on);
        // Wavetables are reloaded only when the mode actually changes.
        if (processor.synth.hdMode != on)
        {
            processor.synth.hdMode = on;
            processor.synth.reloadWavetablesForHdMode();
        }
    }
    else if (button == &loadPresetsSkinsButton)
    {
        settingsFile.setValue ("loadPresetsSkinsButton", on);
    }
    else if (button == &clearPresetSkinButton)
    {
        // Id -1 selects no item. The asynchronous notice then lets comboBoxChanged pass the box's
        // text to setLayout.
        presetLayoutComboBox.setSelectedId (-1, juce::sendNotificationAsync);
    }
    else if (const auto index = learnButtons.indexOf (dynamic_cast<StripImageToggle*> (button)); index >= 0)
    {
        // At most one learn button stays on. The others are turned off silently, and the target
        // becomes this macro's id, or an empty string when turned off.
        if (on)
            for (auto* other : learnButtons)
                if (other != button)
                    other->setToggleState (false, juce::dontSendNotification);
        processor.getMidiLearn().setLearnTarget (on ? macroParameterId (index) : juce::String());
    }

    // Every click ends here, including close and clear, which write nothing.
    settingsFile.saveIfNeeded();
}

void RyxSettingsComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &layoutsComboBox)
    {
        // A chooser that lost its selection (the skin has gone) leaves the setting as it is.
        if (box->getSelectedId() != 0)
            settingsFile.setValue ("theme", box->getText());
        settingsFile.saveIfNeeded();
    }
    else if (box == &presetLayoutComboBox)
    {
        processor.setLayout (box->getText());
    }
    else if (box == &sizeOptionComboBox)
    {
        // Only a chosen size is written: a value no item shows stays, and an old code keeps its
        // spelling while it means the size shown.
        const auto percent = box->getSelectedId();
        // percentFor turns the stored code into the percent it shows. Example: if the stored code
        // shows 100 and 100 is chosen, nothing is written.
        const auto stored = settingsFile.getIntValue (UiScaleSetting::key, UiScaleSetting::defaultPercent);
        if (percent > 0 && percent != UiScaleSetting::percentFor (stored))
            settingsFile.setValue (UiScaleSetting::key, percent);
        settingsFile.saveIfNeeded();
    }
    else if (const auto index = controllerComboBoxes.indexOf (box); index >= 0)
    {
        const auto id = box->getSelectedId();
        auto& learn = processor.getMidiLearn();
        // Only the removal item and controller items act. Item "7 - (controller)" has id 8 and
        // maps the macro to controller 7; id 0 does nothing.
        if (id == removeCcItemId)
            learn.removeMapping (macroParameterId (index));
        else if (id >= 1 && id <= numControllers)
            learn.addMapping (macroParameterId (index), id - 1);
    }
}

void RyxSettingsComponent::textEditorTextChanged (juce::TextEditor& nameEditor)
{
    const auto index = macroNameEditors.indexOf (&nameEditor);
    // An editor not in the list gives -1, which is rejected here.
    if (juce::isPositiveAndBelow (index, numMacros))
        processor.macroManager.setMacroName (index, nameEditor.getText());
}

void RyxSettingsComponent::macroNameChanged (MacroManager*, int index, const juce::String& name)
{
    // Renames reach this panel through the same follower as in the macros panel.
    names.nameChanged (index, name);
}

//==================================================================================================
void RyxSettingsComponent::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so the veil covers the chooser itself.
    g.setColour (veilColour);
    if (themeVeil)
        g.fillRect (layoutsComboBox.getBounds());
    if (presetVeil)
        g.fillRect (presetLayoutComboBox.getBounds());
}

void RyxSettingsComponent::visibilityChanged()
{
    // The screen may have changed since the sizes were last looked at.
    if (isVisible())
        showUiScale();
}

void RyxSettingsComponent::showUiScale()
{
    // The scale the editor takes for the settings and its screen, whichever of the two heard a
    // change first. Without a notification: the chooser would write it over the size chosen.
    const auto percent = juce::roundToInt (editor.fittedUiScale() * 100.0f);
    listSizes (percent);
    // listSizes has just added this percent if it was missing, so the id always exists.
    sizeOptionComboBox.setSelectedId (percent, juce::dontSendNotification);
    greyUnfitSizes();
}

void RyxSettingsComponent::listSizes (int windowPercent)
{
    // A size typed into the settings file is the window's size too: it gets an item, in order,
    // for as long as the window has it.
    auto percents = sizeList;
    if (windowPercent > 0)
        percents.addIfNotAlreadyThere (windowPercent);
    percents.sort();

    // The chooser is rebuilt only when its item ids differ from the new list, so an unchanged list
    // keeps its items.
    bool same = percents.size() == sizeOptionComboBox.getNumItems();
    for (int i = 0; same && i < percents.size(); ++i)
        same = sizeOptionComboBox.getItemId (i) == percents[i];
    if (same)
        return;
    sizeOptionComboBox.clear (juce::dontSendNotification);
    for (const auto percent : percents)
        sizeOptionComboBox.addItem (juce::String (percent) + "%", percent);
}

void RyxSettingsComponent::greyUnfitSizes()
{
    for (int i = 0; i < sizeOptionComboBox.getNumItems(); ++i)
    {
        const auto percent = sizeOptionComboBox.getItemId (i);
        // setItemEnabled takes an item id, which here is the percent.
        sizeOptionComboBox.setItemEnabled (percent, editor.fitsOnScreen (percent));
    }
}

void RyxSettingsComponent::resized()
{
    // The base class lays out from the skin first; the font and collapse steps below then override
    // it.
    ImageBasedComponent::resized();

    // A base height of 10 scaled by the editor: a uiScale of 1.5 gives 15.
    const juce::Font font (nameFontHeight * editor.uiScale);
    for (auto* nameEditor : macroNameEditors)
    {
        nameEditor->setFont (font);
        // setFont affects only new text; this also restyles the name already shown.
        nameEditor->applyFontToAllText (font);
    }

    // The preset-skin controls collapse; a skin that wants them places them again.
    for (auto* collapsed : std::initializer_list<juce::Component*>{
             &presetLayoutComboBox, &loadPresetsSkinsButton, &clearPresetSkinButton})
        collapsed->setBounds ({});
}

void RyxSettingsComponent::colourChanged()
{
    const auto c = findColour (juce::TextEditor::textColourId);
    for (int i = 0; i < macroNameEditors.size(); ++i)
    {
        auto* nameEditor = macroNameEditors[i];
        nameEditor->applyColourToAllText (c, true);
        nameEditor->setColour (juce::TextEditor::textColourId, c);
        // The hint follows the new colour too, faded as before.
        setEmptyText (*nameEditor, i, c);
    }
}
