/*
 * Builds the convolution page: two filter knobs and a menu of the unit's impulse files sorted into
 * Factory, DLC and User sub-menus. Menu ids are a file's 1-based position in the unit's list, so
 * idOf maps a file to its entry and comboBoxChanged maps an entry back to a file. A user pick asks
 * the unit to load it; the unit's change messages re-select its current file without notifying, so
 * following the unit never starts a load.
 */
#include "gui/fx/space/ConvolutionEditor.h"

ConvolutionEditor::ConvolutionEditor (ConvolutionAudioProcessor& unit)
    : FxPage (unit, unit.getSlotParameters(), "background"), fxUnit (unit)
{
    addKnob ("highPassSlider", slot.ctrl[1], unit.highPassParameter);
    addKnob ("lowPassSlider", slot.ctrl[0], unit.lowPassParameter);

    juce::PopupMenu dlc, factory, user;
    for (const auto& file : unit.getImpulseFiles())
    {
        // The id comes from a path lookup, so two listed files with the same path (case ignored)
        // both carry the id of the first.
        const int id = idOf (file);
        for (auto [folder, menu] :
             {std::pair<const juce::File*, juce::PopupMenu*> (&unit.dlcFolder, &dlc),
              std::pair<const juce::File*, juce::PopupMenu*> (&unit.factoryFolder, &factory),
              std::pair<const juce::File*, juce::PopupMenu*> (&unit.userFolder, &user)})
            if (file.isAChildOf (*folder))
                menu->addItem (id, file.getFileNameWithoutExtension());
    }
    auto* root = filesMenu.getRootMenu();
    root->addSubMenu ("Factory", factory);
    root->addSubMenu ("DLC", dlc);
    root->addSubMenu ("User", user);
    // JUCE shows its "no choices" text only inside an empty pop-up (never with sub-menus): the box
    // itself says so when no file is listed.
    filesMenu.setTextWhenNoChoicesAvailable ("No Impulse Found");
    filesMenu.setTextWhenNothingSelected (filesMenu.getNumItems() == 0 ? "No Impulse Found"
                                                                       : "Select Impulse...");
    filesMenu.setSelectedId (idOf (unit.getCurrentImpulseFile()), juce::dontSendNotification);
    filesMenu.setJustificationType (juce::Justification::centred);
    filesMenu.addListener (this);
    addAndMakeVisible (filesMenu);

    unit.addChangeListener (this);
}

ConvolutionEditor::~ConvolutionEditor()
{
    fxUnit.removeChangeListener (this);
    filesMenu.removeListener (this);
}

int ConvolutionEditor::idOf (const juce::File& file) const
{
    const auto& files = fxUnit.getImpulseFiles();
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return 0;
    for (int i = 0; i < files.size(); ++i)
        if (files.getReference (i).getFullPathName().equalsIgnoreCase (path))
            return i + 1;
    return 0;
}

void ConvolutionEditor::comboBoxChanged (juce::ComboBox*)
{
    // Id 0 (nothing selected) gives -1, outside the list, so the unit is asked to load an empty
    // File; id 3 loads the third file.
    const int index = filesMenu.getSelectedId() - 1;
    const auto& files = fxUnit.getImpulseFiles();
    fxUnit.loadImpulseResponse (juce::isPositiveAndBelow (index, files.size()) ? files.getReference (index)
                                                                               : juce::File());
}

void ConvolutionEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    filesMenu.setSelectedId (idOf (fxUnit.getCurrentImpulseFile()), juce::dontSendNotification);
}
