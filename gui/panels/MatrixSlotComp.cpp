/*
 * Edits one modulation-matrix row, held as a ValueTree, through a source box, a destination box, a
 * depth slider and two toggles. Widget changes write the row's properties. The row's own property
 * changes write back to the widgets without notification, so the two directions do not echo each
 * other. Box items map to names through their index in sourceNames or destinationNames, offset by
 * firstDestinationItemId. Destination change messages rebuild the destination menu, and
 * destinations ending in Gain (Env) are enabled only while the source's text starts with Mod Env.
 */
#include "gui/panels/MatrixSlotComp.h"

#include "gui/RyxEditor.h"
#include "synth/modulation/MatrixTree.h"

#include <cmath>

namespace
{
using IDs = MatrixTree::IDs;
constexpr const char* noSource = "------";
constexpr const char* noDestination = "----------";
constexpr const char* gainEnvSuffix = "Gain (Env)";
constexpr const char* modEnvPrefix = "Mod Env";
// Size in pixels of the depth slider's text box.
constexpr int valueBoxWidth = 30, valueBoxHeight = 10;

/** The id of the first name equal to value (letter case ignored for sources): 1 when none. */
int idOf (const juce::StringArray& names, const juce::String& value, bool ignoreCase)
{
    // Sources are matched without regard to case and destinations exactly. Example: with names
    // {"LFO 1", "Env"}, the value "env" matches index 1 and gives firstDestinationItemId + 1; an
    // unknown name gives noDestinationItemId.
    const int i = names.indexOf (value, ignoreCase);
    return i >= 0 ? i + MatrixTree::firstDestinationItemId : MatrixTree::noDestinationItemId;
}

/** The name an item id stands for; empty for none. */
juce::String nameOf (const juce::StringArray& names, int id)
{
    // The inverse of idOf; ids outside the list give an empty name, so choosing the placeholder
    // item writes an empty string.
    const int i = id - MatrixTree::firstDestinationItemId;
    return juce::isPositiveAndBelow (i, names.size()) ? names[i] : juce::String();
}

void setGainEnvItems (juce::PopupMenu& menu, bool allowed)
{
    // Submenus are handled by recursion; only real items (non-zero id) are matched, by their
    // text's ending regardless of case.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.subMenu != nullptr)
            setGainEnvItems (*item.subMenu, allowed);
        else if (item.itemID != 0 && item.text.endsWithIgnoreCase (gainEnvSuffix))
            item.isEnabled = allowed;
    }
}
} // namespace

MatrixSlotComp::MatrixSlotComp (RyxEditor* e, const juce::ValueTree& row, MatrixTree* m)
    : editor (e), connection (row), matrix (m)
{
    invertButton.setName ("invertButton");
    activeButton.setName ("onOffButton");

    // Names and descriptions are appended in the same order, so index i means the same source in
    // both and in the items added below.
    for (auto* source : matrix->sources)
    {
        sourceNames.add (source->name);
        sourceDescriptions.add (source->displayName);
    }
    for (auto* destination : matrix->destinations)
    {
        destination->addChangeListener (this);
        destinationNames.add (destination->name);
    }

    sourceBox.addListener (this);
    sourceBox.setTextWhenNothingSelected (noSource);
    sourceBox.addItem (noSource, MatrixTree::noDestinationItemId);
    // The framework refuses an item without text: a source without a description is left out.
    for (int i = 0; i < sourceDescriptions.size(); ++i)
        if (sourceDescriptions[i].isNotEmpty())
            sourceBox.addItem (sourceDescriptions[i], i + MatrixTree::firstDestinationItemId);
    // This flag comes from the constructor's row alone; the destination box's counterpart is read
    // in setTree for each tree.
    sourceBox.setEnabled (!(bool) connection.getProperty (IDs::readonlysource, false));

    destBox.setTextWhenNothingSelected (noDestination);
    destBox.addListener (this);
    refreshDestinationMenu();

    depthSlider.setName ("slotDepthSlider");
    for (const auto id : {juce::Slider::backgroundColourId, juce::Slider::textBoxBackgroundColourId,
                          juce::Slider::textBoxOutlineColourId})
        depthSlider.setColour (id, juce::Colour (0x00FFFFFF));
    depthSlider.setTextBoxStyle (juce::Slider::TextBoxRight, true, valueBoxWidth, valueBoxHeight);
    // The slider shows percent in whole steps while the row stores a fraction: 50 on the slider is
    // a depth of 0.5.
    depthSlider.setRange (0.0, 100.0, 1.0);
    depthSlider.addListener (this);

    invertButton.addListener (this);
    activeButton.addListener (this);

    for (juce::Component* child :
         {(juce::Component*) &sourceBox, (juce::Component*) &destBox, (juce::Component*) &depthSlider,
          (juce::Component*) &activeButton, (juce::Component*) &invertButton})
        addAndMakeVisible (child);

    // The row is emptied and then attached again through setTree, which syncs every widget and
    // then starts listening.
    connection = {};
    setTree (row);
}

MatrixSlotComp::~MatrixSlotComp()
{
    for (auto* destination : matrix->destinations)
        destination->removeChangeListener (this);
    connection.removeListener (this);
}

void MatrixSlotComp::setTree (const juce::ValueTree& tree)
{
    // The listener leaves the old tree before the switch, and every widget is synced before
    // listening resumes, so syncing causes no callbacks.
    connection.removeListener (this);
    connection = tree;
    destBox.setEnabled (!(bool) connection.getProperty (IDs::readonlydestination, false));
    for (const auto& property : {IDs::source, IDs::dest, IDs::depth, IDs::invert, IDs::active})
        syncProperty (property);
    connection.addListener (this);
}

void MatrixSlotComp::syncProperty (const juce::Identifier& property)
{
    const auto value = connection.getProperty (property);
    if (property == IDs::source)
    {
        sourceBox.setSelectedId (idOf (sourceNames, value.toString(), true), juce::dontSendNotification);
        // Which Gain (Env) items are allowed depends on the source text, so they are checked again
        // after every source change.
        updateGainEnvItems();
    }
    else if (property == IDs::dest)
        destBox.setSelectedId (idOf (destinationNames, value.toString(), false), juce::dontSendNotification);
    else if (property == IDs::depth)
    {
        // A missing depth defaults to 1.0, which shows as 100; a non-finite depth also shows as
        // 100.
        const double depth = connection.getProperty (IDs::depth, 1.0);
        depthSlider.setValue (std::isfinite (depth) ? depth * 100.0 : 100.0, juce::dontSendNotification);
    }
    else if (property == IDs::invert)
        invertButton.setToggleState (connection.getProperty (IDs::invert, false), juce::dontSendNotification);
    else if (property == IDs::active)
        activeButton.setToggleState (connection.getProperty (IDs::active, true), juce::dontSendNotification);
}

void MatrixSlotComp::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // ValueTree listeners also hear changes in child trees; only the row itself counts here.
    if (tree != connection)
        return;
    if (property == IDs::source || property == IDs::dest || property == IDs::depth ||
        property == IDs::invert || property == IDs::active)
        syncProperty (property);
}

//==================================================================================================
void MatrixSlotComp::comboBoxChanged (juce::ComboBox* box)
{
    // Nothing is written while no row is attached.
    if (!connection.isValid())
        return;
    if (box == &sourceBox)
        connection.setProperty (IDs::source, nameOf (sourceNames, sourceBox.getSelectedId()), nullptr);
    else if (box == &destBox)
        connection.setProperty (IDs::dest, nameOf (destinationNames, destBox.getSelectedId()), nullptr);
}

void MatrixSlotComp::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &depthSlider && connection.isValid())
        connection.setProperty (IDs::depth, depthSlider.getValue() / 100.0, nullptr);
}

void MatrixSlotComp::buttonClicked (juce::Button* button)
{
    if (!connection.isValid())
        return;
    if (button == &invertButton)
        connection.setProperty (IDs::invert, invertButton.getToggleState(), nullptr);
    else if (button == &activeButton)
        connection.setProperty (IDs::active, activeButton.getToggleState(), nullptr);
}

void MatrixSlotComp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshDestinationMenu();
}

void MatrixSlotComp::refreshDestinationMenu()
{
    // The selection is kept only while its item's text still matches the box's text; the same
    // index is selected again in the rebuilt menu, and id 0 clears the selection.
    int index = destBox.getSelectedItemIndex();
    if (index >= 0 && destBox.getText() != destBox.getItemText (index))
        index = -1;
    *destBox.getRootMenu() = matrix->buildTargetMenu();
    destBox.setSelectedId (index >= 0 ? destBox.getItemId (index) : 0, juce::dontSendNotification);
    updateGainEnvItems();
}

void MatrixSlotComp::updateGainEnvItems()
{
    // When Gain (Env) is no longer allowed but is selected, the selection falls back to no
    // destination with an asynchronous notification, so comboBoxChanged later writes an empty
    // destination to the row.
    const bool allowed = sourceBox.getText().startsWithIgnoreCase (modEnvPrefix);
    setGainEnvItems (*destBox.getRootMenu(), allowed);
    if (!allowed && destBox.getText().endsWithIgnoreCase (gainEnvSuffix))
        destBox.setSelectedId (MatrixTree::noDestinationItemId, juce::sendNotificationAsync);
}

//==================================================================================================
float MatrixSlotComp::uiScale() const
{
    // Falls back to 1 when there is no editor or its scale is not positive.
    return editor != nullptr && editor->uiScale > 0.0f ? editor->uiScale : 1.0f;
}

// Lays out the controls left to right in fixed widths scaled by uiScale. take hands out cells
// until the width runs out, and later cells get zero width. Example: at scale 1.5 the widths are
// 150, 195, a 48 gap, 150, then 75 and 75. inset never shrinks a cell below zero.
void MatrixSlotComp::resized()
{
    const float s = uiScale();
    const auto r = [s] (int k) { return juce::roundToInt (s * (float) k); };
    const int h = getHeight(), m = r (3);
    int x = 0, left = getWidth();
    const auto take = [&] (int width) {
        const int cell = juce::jmax (0, juce::jmin (width, left));
        const juce::Rectangle<int> area (x, 0, cell, h);
        x += cell;
        left -= cell;
        return area;
    };
    const auto inset = [] (juce::Rectangle<int> a, int dx, int dy) {
        return juce::Rectangle<int> (a.getX() + dx, a.getY() + dy, juce::jmax (0, a.getWidth() - 2 * dx),
                                     juce::jmax (0, a.getHeight() - 2 * dy));
    };
    sourceBox.setBounds (inset (take (r (100)), m, m));
    destBox.setBounds (inset (take (r (130)), m, m));
    take (r (32));
    depthSlider.setBounds (inset (take (r (100)), 0, r (5)));
    invertButton.setBounds (take (r (50)));
    activeButton.setBounds (take (r (50)));
}
