#pragma once

#include "core/MessageThreadRelay.h"
#include "core/PluginParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** Binds an owned combo box to a choice parameter: item i stands for the plain value i. Choosing
    an item writes it as one undoable edit; any change of the parameter, from any thread, moves the
    selection on the message thread without notification (so it records nothing). A change from
    another thread only stores the wanted index in an atomic and raises a relay: no lock, no
    allocation, no message posted on that thread. A parameter needs at least two steps: with fewer
    a choice writes nothing. */
class ParamComboBox : public juce::Component,
                      public juce::ComboBox::Listener,
                      public PluginParameter::Listener
{
public:
    ParamComboBox (const juce::String& name, juce::ComboBox* ownedComboBox, PluginParameter* parameter,
                   juce::UndoManager* undoManager);
    ~ParamComboBox() override;

    void resized() override;
    void comboBoxChanged (juce::ComboBox* changed) override;
    void parameterChanged (PluginParameter* changed, double plainValue, double normalisedValue) override;

    juce::ComboBox* getComboBox() const { return comboBox.get(); }
    /** Selects the item of the parameter's latest value now (what the relay does). Message thread. */
    void showPendingSelection();

    const std::unique_ptr<juce::ComboBox> comboBox;
    PluginParameter* const parameter;
    juce::UndoManager* const undoManager;

private:
    int indexOfParameterValue() const;
    void selectIndex (int index);

    std::atomic<int> pendingIndex{0};
    MessageThreadRelay relay{[this] (int) { showPendingSelection(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamComboBox)
};
