#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;

/** Ties a combo box to the matrix row of one modulation source: the box shows and chooses that
    row's destination (item 1 none, item d + 2 destination d). The row is the source's first one,
    else the first free one, which the first choice claims; with neither, a choice appends a row.
    Writes go to the document without undo. Built after its owner filled the box, destroyed before
    the box; message thread (document notifications also arrive on the preset loader's thread
    while it holds the message-manager lock). */
class ModulationComboboxAttachement : public juce::ComboBox::Listener, public juce::ValueTree::Listener
{
public:
    ModulationComboboxAttachement (MatrixTree* matrix, const juce::String& sourceName, juce::ComboBox* box);
    ~ModulationComboboxAttachement() override;

    void comboBoxChanged (juce::ComboBox* changed) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { updateComboBox(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { updateComboBox(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { updateComboBox(); }
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override { updateComboBox(); }

    /** Keeps the bound row while it is the source's, else finds the source's first row or a free
        one; without either the row stays as it was. */
    void findConnection();
    /** Binds, then shows the row's destination without notification. */
    void updateComboBox();

    MatrixTree* const matrix;
    juce::ValueTree connection;
    const juce::String sourceName;
    juce::Component::SafePointer<juce::ComboBox> comboBox;
    juce::StringArray destinationNames;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulationComboboxAttachement)
};
