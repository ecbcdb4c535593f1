#pragma once

#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;
class RyxEditor;
class RyxModulationSource;

/** One row of a matrix page: source, destination, depth, invert and active of one "connection"
    of a matrix document. Edits go straight into the row (not undoable) and the row follows every
    change of it from elsewhere. A destination whose text ends with "Gain (Env)" is offered only to
    a source whose text begins with "Mod Env". Message thread (the row's notifications also arrive
    on the preset loader's thread while it holds the message-manager lock). */
class MatrixSlotComp : public juce::Component,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ValueTree::Listener,
                       public juce::ChangeListener
{
public:
    MatrixSlotComp (RyxEditor* editor, const juce::ValueTree& connection, MatrixTree* matrix);
    ~MatrixSlotComp() override;

    /** Binds the row to another connection and shows it. */
    void setTree (const juce::ValueTree& tree);

    void resized() override;
    /** A destination's text changed: the menu is rebuilt, keeping the selected position. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}

    /** Enables the "Gain (Env)" destinations for a "Mod Env" source only; a row that shows one
        for another source is cleared a message-loop turn later. */
    void updateGainEnvItems();

    RyxEditor* const editor;
    juce::ValueTree connection;
    MatrixTree* const matrix;
    juce::ComboBox sourceBox{"slotSourceComboBox"};
    juce::ComboBox destBox{"slotDestComboBox"};
    juce::Slider depthSlider{juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight};
    StripImageToggle invertButton, activeButton;
    juce::StringArray sourceNames, sourceDescriptions, destinationNames;

private:
    void refreshDestinationMenu();
    void syncProperty (const juce::Identifier& property);
    float uiScale() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixSlotComp)
};
