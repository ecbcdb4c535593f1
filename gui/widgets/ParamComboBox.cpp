/*
 * Keeps a combo box's selection and a stepped parameter in step. Choosing an item writes its
 * normalised step through ParameterEdit::apply. Parameter changes come back through
 * parameterChanged, called directly on the message thread or through the relay from other threads.
 * They end in selectIndex, which clamps the index and selects silently.
 */
#include "gui/widgets/ParamComboBox.h"

#include "gui/widgets/ParameterEdit.h"

#include <cmath>

ParamComboBox::ParamComboBox (const juce::String& name, juce::ComboBox* ownedComboBox, PluginParameter* p,
                              juce::UndoManager* um)
    : juce::Component (name), comboBox (ownedComboBox), parameter (p), undoManager (um)
{
    addAndMakeVisible (*comboBox);
    comboBox->addListener (this);
    comboBox->setWantsKeyboardFocus (false);

    // The first selection is not clamped: an index without an item shows no selection.
    const int index = indexOfParameterValue();
    comboBox->setSelectedId (comboBox->getItemId (index), juce::dontSendNotification);
    parameter->addListener (this);
}

ParamComboBox::~ParamComboBox()
{
    relay.stop();
    comboBox->removeListener (this);
    parameter->removeListener (this);
}

void ParamComboBox::resized()
{
    comboBox->setBounds (getLocalBounds());
}

int ParamComboBox::indexOfParameterValue() const
{
    // A NaN or infinite plain value maps to item 0. Other values are limited to ±1e6 so the int
    // cast cannot overflow, then truncated toward zero, e.g. 2.7 gives 2.
    const float plain = parameter->convertFrom0to1 (parameter->getValue());
    if (!std::isfinite (plain))
        return 0;
    return (int) juce::jlimit (-1.0e6f, 1.0e6f, plain);
}

void ParamComboBox::comboBoxChanged (juce::ComboBox* changed)
{
    if (changed != comboBox.get())
        return;

    const int n = parameter->getNumSteps();
    if (n < 2)
        return;
    // Example: with 5 steps, choosing item 3 writes 3 / 4 = 0.75. The clamp makes a box with no
    // selection (-1) write step 0.
    const int index = juce::jlimit (0, n - 1, comboBox->getSelectedItemIndex());
    ParameterEdit::apply (*parameter, (float) index / (float) (n - 1), undoManager);
}

void ParamComboBox::parameterChanged (PluginParameter*, double, double)
{
    // The atomic lets a later change overwrite one not yet shown, so only the latest index is
    // selected.
    pendingIndex.store (indexOfParameterValue());
    if (juce::MessageManager::existsAndIsCurrentThread())
        showPendingSelection();
    else
        relay.raise (0);
}

void ParamComboBox::showPendingSelection()
{
    selectIndex (pendingIndex.load());
}

void ParamComboBox::selectIndex (int index)
{
    const int n = comboBox->getNumItems();
    if (n <= 0)
        return;
    const int target = juce::jlimit (0, n - 1, index);
    // Selecting without notification keeps comboBoxChanged from running, so a parameter change is
    // never written back as an edit.
    if (comboBox->getSelectedItemIndex() != target)
        comboBox->setSelectedId (comboBox->getItemId (target), juce::dontSendNotification);
}
