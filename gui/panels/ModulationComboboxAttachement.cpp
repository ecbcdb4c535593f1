/*
 * Keeps a combo box and the matrix row of one modulation source in step in both directions. The
 * constructor reads the destination names once, registers with both the box and the matrix
 * document, and shows the current state. Any document change to source, dest or depth, or to the
 * rows' set or order, binds the row again through findConnection and redraws the box without
 * notification. A choice in the box binds the row first, then writes source, destination and the
 * kept depth through matrix->setConnection.
 */
#include "gui/panels/ModulationComboboxAttachement.h"

#include "synth/modulation/MatrixTree.h"

#include <cmath>

namespace
{
using IDs = MatrixTree::IDs;
}

ModulationComboboxAttachement::ModulationComboboxAttachement (MatrixTree* m, const juce::String& source,
                                                              juce::ComboBox* box)
    : matrix (m), sourceName (source), comboBox (box)
{
    // Names are read once, so item id d + firstDestinationItemId always stands for
    // destinationNames[d].
    for (auto* destination : matrix->destinations)
        destinationNames.add (destination->name);
    comboBox->addListener (this);
    matrix->tree.addListener (this);
    updateComboBox();
}

ModulationComboboxAttachement::~ModulationComboboxAttachement()
{
    // The SafePointer is null when the box was deleted first, so the listener is removed only from
    // a live box.
    if (comboBox != nullptr)
        comboBox->removeListener (this);
    matrix->tree.removeListener (this);
}

void ModulationComboboxAttachement::findConnection()
{
    // Fast path: the bound row is kept while it is still a child of the matrix and still carries
    // this source.
    if (connection.isValid() && connection.getParent() == matrix->tree &&
        connection.getProperty (IDs::source).toString() == sourceName)
        return;

    juce::ValueTree found;
    for (const auto& row : matrix->tree)
        if (row.getProperty (IDs::source).toString() == sourceName)
        {
            found = row;
            break;
        }
    // The search for a row with an empty source runs only when no row has this source.
    if (!found.isValid())
        for (const auto& row : matrix->tree)
            if (row.getProperty (IDs::source).toString().isEmpty())
            {
                found = row;
                break;
            }
    if (found.isValid())
        connection = found;
}

void ModulationComboboxAttachement::updateComboBox()
{
    findConnection();
    if (!connection.isValid() || comboBox == nullptr)
        return;
    // A free row that this source has not claimed yet: id 0 leaves the box with nothing selected,
    // not even the "none" item.
    if (connection.getProperty (IDs::source).toString() != sourceName)
    {
        comboBox->setSelectedId (0, juce::dontSendNotification);
        return;
    }
    // A dest of "" or a name missing from the list gives -1, which shows noDestinationItemId.
    const int d = destinationNames.indexOf (connection.getProperty (IDs::dest).toString());
    comboBox->setSelectedId (d >= 0 ? d + MatrixTree::firstDestinationItemId
                                    : MatrixTree::noDestinationItemId,
                             juce::dontSendNotification);
}

void ModulationComboboxAttachement::comboBoxChanged (juce::ComboBox* changed)
{
    if (changed != comboBox.getComponent())
        return;
    findConnection();
    // The "none" item or any id outside the list puts d out of 0..size-1, giving an empty
    // destination.
    const int d = changed->getSelectedId() - MatrixTree::firstDestinationItemId;
    const auto destination =
        juce::isPositiveAndBelow (d, destinationNames.size()) ? destinationNames[d] : juce::String();
    // With no bound row, the row is -1 and the depth is 1. A stored depth that is not finite, such
    // as NaN, is also written back as 1.
    const int row = connection.isValid() ? matrix->tree.indexOf (connection) : -1;
    const auto depth = connection.isValid() ? (double) connection.getProperty (IDs::depth, 1.0) : 1.0;
    matrix->setConnection (row, sourceName, destination, std::isfinite (depth) ? (float) depth : 1.0f);
}

void ModulationComboboxAttachement::valueTreePropertyChanged (juce::ValueTree&,
                                                              const juce::Identifier& property)
{
    // Only these three properties change what the box shows, so other properties leave it alone.
    if (property == IDs::source || property == IDs::dest || property == IDs::depth)
        updateComboBox();
}
