#pragma once

#include "fx/space/ConvolutionAudioProcessor.h"
#include "gui/fx/FxPage.h"

/** The convolution reverb page: high-pass (Ctrl 2) and low-pass (Ctrl 1) knobs and a menu of the
    unit's impulse files in the sub-menus "Factory", "DLC" and "User" (a file below none of the
    three is not listed). Picking an entry asks the unit to load it; the menu follows the unit's
    change messages, selecting without notification so that it never loads a file by itself.
    Message thread. */
class ConvolutionEditor final : public FxPage, private juce::ComboBox::Listener, private juce::ChangeListener
{
public:
    explicit ConvolutionEditor (ConvolutionAudioProcessor& unit);
    ~ConvolutionEditor() override;

    /** 1 + the position of the first impulse file with that path (case ignored); 0 for none. */
    int idOf (const juce::File& file) const;

    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    ConvolutionAudioProcessor& fxUnit;
    juce::ComboBox filesMenu{"convolutionFilesMenu"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConvolutionEditor)
};
